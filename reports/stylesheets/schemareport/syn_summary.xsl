<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary page of the synonyms of a schema: one row per synonym, with its target. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="schema" select="/*/schema"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="concat('Synonyms of ', $schema/@name)"/>
      <xsl:with-param name="navigation">
        <xsl:call-template name="schema-link"><xsl:with-param name="schema" select="$schema/@name"/></xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="body">
        <table class="list">
          <tr><th>Synonym</th><th>Object owner</th><th>Object name</th><th>Database link</th></tr>
          <xsl:for-each select="$schema/synonyms/synonym">
            <tr>
              <td><xsl:value-of select="@name"/></td>
              <td>
                <xsl:choose>
                  <xsl:when test="@object-owner"><xsl:value-of select="@object-owner"/></xsl:when>
                  <xsl:otherwise><xsl:value-of select="$schema/@name"/></xsl:otherwise>
                </xsl:choose>
              </td>
              <td>
                <xsl:choose>
                  <xsl:when test="@object-name"><xsl:value-of select="@object-name"/></xsl:when>
                  <xsl:otherwise><xsl:value-of select="@name"/></xsl:otherwise>
                </xsl:choose>
              </td>
              <td><xsl:value-of select="@database-link"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
