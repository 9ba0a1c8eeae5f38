<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one package: its specification and body with line numbers, what they depend on, its grants. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'packages'"/>
      <xsl:with-param name="body"><xsl:call-template name="specification-and-body"/></xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
