<?xml version="1.0" encoding="UTF-8"?>
<!-- The first page of the report: the database, the report's options and each schema with its kinds. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="header" select="/*"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="'Schema report'"/>
      <xsl:with-param name="body">
        <h2>Database</h2>
        <xsl:call-template name="database-header"><xsl:with-param name="header" select="$header"/></xsl:call-template>
        <h2>Report options</h2>
        <table class="properties">
          <tr><td class="name">Created</td><td><xsl:value-of select="$header/report-contents/@report-timestamp"/></td></tr>
          <xsl:for-each select="$header/report-contents/report-option">
            <tr>
              <td class="name"><xsl:value-of select="@caption"/></td>
              <td>
                <xsl:choose>
                  <xsl:when test=". = '1'">Yes</xsl:when>
                  <xsl:otherwise>No</xsl:otherwise>
                </xsl:choose>
              </td>
            </tr>
          </xsl:for-each>
        </table>
        <h2>Schemas</h2>
        <table class="list">
          <tr><th>Schema</th><th>Objects</th></tr>
          <xsl:for-each select="$header/schema">
            <xsl:variable name="schema" select="@name"/>
            <tr>
              <td><a href="{page:summary('schema', $schema)}"><xsl:value-of select="$schema"/></a></td>
              <td>
                <xsl:for-each select="*">
                  <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"/></xsl:variable>
                  <xsl:if test="position() != 1"><xsl:text>, </xsl:text></xsl:if>
                  <a href="{page:summary($prefix, $schema)}"><xsl:call-template name="kind-title"/></a>
                  <xsl:if test="*"><xsl:value-of select="concat(' (', count(*), ')')"/></xsl:if>
                </xsl:for-each>
              </td>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
