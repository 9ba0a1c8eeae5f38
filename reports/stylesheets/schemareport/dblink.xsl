<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one database link: where it connects and as whom (never a password). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="link" select="/database-link"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'database-links'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Connect string'"/><xsl:with-param name="value" select="$link/@host"/></xsl:call-template>
          <tr>
            <th>User</th>
            <td>
              <xsl:choose>
                <xsl:when test="$link/@user-name"><xsl:value-of select="$link/@user-name"/></xsl:when>
                <xsl:otherwise>The current user</xsl:otherwise>
              </xsl:choose>
            </td>
          </tr>
          <tr><th>Shared</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$link/@shared"/></xsl:call-template></td></tr>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Authenticated by'"/><xsl:with-param name="value" select="$link/@auth-user-name"/></xsl:call-template>
        </table>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
