<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one function or procedure of the schema report. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="object-page">
      <xsl:with-param name="list">
        <xsl:choose>
          <xsl:when test="local-name(/*) = 'procedure'">procedures</xsl:when>
          <xsl:otherwise>functions</xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
