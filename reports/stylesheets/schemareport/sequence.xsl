<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one sequence: its settings. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="sequence" select="/sequence"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'sequences'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Minimum'"/><xsl:with-param name="value" select="$sequence/@min"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Maximum'"/><xsl:with-param name="value" select="$sequence/@max"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Increment by'"/><xsl:with-param name="value" select="$sequence/@increment"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Start with'"/><xsl:with-param name="value" select="$sequence/@start-with"/></xsl:call-template>
          <tr>
            <th>Cache</th>
            <td>
              <xsl:choose>
                <xsl:when test="$sequence/@cache"><xsl:value-of select="$sequence/@cache"/></xsl:when>
                <xsl:otherwise>No cache</xsl:otherwise>
              </xsl:choose>
            </td>
          </tr>
          <tr><th>Cycle</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$sequence/@cycle"/></xsl:call-template></td></tr>
          <tr><th>Order</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$sequence/@order"/></xsl:call-template></td></tr>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Last number'"/><xsl:with-param name="value" select="$sequence/@last"/></xsl:call-template>
        </table>
        <xsl:call-template name="grants"><xsl:with-param name="grants" select="$sequence/grant"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
