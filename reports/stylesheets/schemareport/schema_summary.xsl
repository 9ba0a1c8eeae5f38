<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary page of a schema: how many objects of each reported kind it holds, then each kind's objects. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="schema" select="/*/schema"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="kind" select="'Schema'"/>
      <xsl:with-param name="title" select="string($schema/@name)"/>
      <xsl:with-param name="body">
        <xsl:choose>
          <xsl:when test="$schema/*">
            <table class="list">
              <tr><th>Kind</th><th>Objects</th></tr>
              <xsl:for-each select="$schema/*">
                <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"/></xsl:variable>
                <tr>
                  <td><a href="{page:summary($prefix, $schema/@name)}"><xsl:call-template name="kind-title"/></a></td>
                  <td class="number">
                    <xsl:if test="$prefix != 'syn'"><xsl:value-of select="count(*)"/></xsl:if>
                  </td>
                </tr>
              </xsl:for-each>
            </table>
          </xsl:when>
          <xsl:otherwise><p class="note">The report holds no objects of this schema.</p></xsl:otherwise>
        </xsl:choose>
        <xsl:for-each select="$schema/*[*]">
          <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"/></xsl:variable>
          <h2><a href="{page:summary($prefix, $schema/@name)}"><xsl:call-template name="kind-title"/></a></h2>
          <p class="objects">
            <xsl:for-each select="*">
              <xsl:if test="position() != 1"><xsl:text> &#183; </xsl:text></xsl:if>
              <a href="{page:object($prefix, $schema/@name, @name)}"><xsl:value-of select="@name"/></a>
            </xsl:for-each>
          </p>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
