<?xml version="1.0" encoding="UTF-8"?>
<!-- The first page of the report: the database, each schema with its kinds of object and their counts, and
     the report's options. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>

  <!-- The kinds in the order of the report, by list element. -->
  <xsl:variable name="kinds" select="'database-links synonyms sequences clusters tables views materialized-views triggers functions procedures packages udts '"/>

  <xsl:template match="/">
    <xsl:variable name="header" select="/*"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="'Schema report'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Database'"/><xsl:with-param name="value" select="$header/@database-name"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Service'"/><xsl:with-param name="value" select="$header/@database-service-name"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Server'"/><xsl:with-param name="value" select="normalize-space(concat($header/@server-type, ' ', $header/@server-version))"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Captured by'"/><xsl:with-param name="value" select="$header/@user-name"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Captured at'"/><xsl:with-param name="value" select="$header/@report-timestamp"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Snapshot'"/><xsl:with-param name="value" select="$header/@archive-name"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Character set'"/><xsl:with-param name="value" select="$header/@database-charset"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'National character set'"/><xsl:with-param name="value" select="$header/@national-charset"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Report made'"/><xsl:with-param name="value" select="$header/report-contents/@report-timestamp"/></xsl:call-template>
        </table>
        <h2>Schemas</h2>
        <xsl:choose>
          <xsl:when test="$header/schema">
            <table class="list">
              <tr>
                <th>Schema</th>
                <xsl:call-template name="kind-headings"><xsl:with-param name="header" select="$header"/></xsl:call-template>
              </tr>
              <xsl:for-each select="$header/schema">
                <xsl:variable name="schema" select="."/>
                <tr>
                  <td class="name"><a href="{page:summary('schema', @name)}"><xsl:value-of select="@name"/></a></td>
                  <xsl:call-template name="kind-cells"><xsl:with-param name="header" select="$header"/><xsl:with-param name="schema" select="$schema"/></xsl:call-template>
                </tr>
              </xsl:for-each>
            </table>
          </xsl:when>
          <xsl:otherwise><p class="note">The report holds no schema.</p></xsl:otherwise>
        </xsl:choose>
        <h2>Report options</h2>
        <table class="properties">
          <xsl:for-each select="$header/report-contents/report-option">
            <tr>
              <th><xsl:value-of select="@caption"/></th>
              <td>
                <xsl:choose>
                  <xsl:when test=". = '1'">Yes</xsl:when>
                  <xsl:otherwise>No</xsl:otherwise>
                </xsl:choose>
              </td>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- One heading per kind that some schema holds, in the report's order. -->
  <xsl:template name="kind-headings">
    <xsl:param name="header"/>
    <xsl:param name="rest" select="$kinds"/>
    <xsl:if test="$rest != ''">
      <xsl:variable name="list" select="substring-before($rest, ' ')"/>
      <xsl:if test="$header/schema/*[local-name() = $list]">
        <th><xsl:call-template name="kind-title"><xsl:with-param name="list" select="$list"/></xsl:call-template></th>
      </xsl:if>
      <xsl:call-template name="kind-headings">
        <xsl:with-param name="header" select="$header"/>
        <xsl:with-param name="rest" select="substring-after($rest, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The schema's cell under each heading: the count, linked to the kind's summary. -->
  <xsl:template name="kind-cells">
    <xsl:param name="header"/>
    <xsl:param name="schema"/>
    <xsl:param name="rest" select="$kinds"/>
    <xsl:if test="$rest != ''">
      <xsl:variable name="list" select="substring-before($rest, ' ')"/>
      <xsl:if test="$header/schema/*[local-name() = $list]">
        <td class="number">
          <xsl:for-each select="$schema/*[local-name() = $list]">
            <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"/></xsl:variable>
            <a href="{page:summary($prefix, $schema/@name)}">
              <xsl:choose>
                <xsl:when test="$prefix = 'syn'">list</xsl:when>
                <xsl:otherwise><xsl:value-of select="count(*)"/></xsl:otherwise>
              </xsl:choose>
            </a>
          </xsl:for-each>
        </td>
      </xsl:if>
      <xsl:call-template name="kind-cells">
        <xsl:with-param name="header" select="$header"/>
        <xsl:with-param name="schema" select="$schema"/>
        <xsl:with-param name="rest" select="substring-after($rest, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
