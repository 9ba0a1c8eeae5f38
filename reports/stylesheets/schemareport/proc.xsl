<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one function or procedure: its source with line numbers, what it depends on and its grants. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="unit" select="/*"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list">
        <xsl:choose>
          <xsl:when test="local-name($unit) = 'procedure'">procedures</xsl:when>
          <xsl:otherwise>functions</xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="body">
        <xsl:call-template name="unit-properties"><xsl:with-param name="unit" select="$unit"/></xsl:call-template>
        <xsl:call-template name="source"><xsl:with-param name="title" select="'Source'"/><xsl:with-param name="text" select="string($unit/source)"/></xsl:call-template>
        <xsl:call-template name="dependencies">
          <xsl:with-param name="dependencies" select="$unit/dependencies/depends-on"/>
          <xsl:with-param name="owner" select="string($unit/@owner)"/>
        </xsl:call-template>
        <xsl:call-template name="grants"><xsl:with-param name="grants" select="$unit/grant"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
