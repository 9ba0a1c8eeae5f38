<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary page of one kind of object of a schema: a link to each object's page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="schema" select="/*/schema"/>
    <xsl:variable name="list" select="$schema/*[1]"/>
    <xsl:variable name="kind"><xsl:call-template name="kind-title"><xsl:with-param name="list" select="local-name($list)"/></xsl:call-template></xsl:variable>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="concat($kind, ' of ', $schema/@name)"/>
      <xsl:with-param name="navigation">
        <xsl:call-template name="schema-link"><xsl:with-param name="schema" select="$schema/@name"/></xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="body">
        <xsl:call-template name="object-links">
          <xsl:with-param name="list" select="$list"/>
          <xsl:with-param name="schema" select="$schema/@name"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
