<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary page of a schema: each reported kind with a link to its summary and its objects. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="schema" select="/*/schema"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="concat('Schema ', $schema/@name)"/>
      <xsl:with-param name="body">
        <xsl:for-each select="$schema/*">
          <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"/></xsl:variable>
          <h2>
            <a href="{page:summary($prefix, $schema/@name)}"><xsl:call-template name="kind-title"/></a>
          </h2>
          <xsl:call-template name="object-links">
            <xsl:with-param name="list" select="."/>
            <xsl:with-param name="schema" select="$schema/@name"/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
