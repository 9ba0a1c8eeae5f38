<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one view of the schema report. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'views'"/>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
