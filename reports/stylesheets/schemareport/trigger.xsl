<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one trigger: its timing, event, base object, status, WHEN clause and body. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="trigger" select="/trigger"/>
    <xsl:variable name="owner" select="string($trigger/@owner)"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'triggers'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Timing'"/><xsl:with-param name="value" select="$trigger/@type"/></xsl:call-template>
          <tr>
            <th>Event</th>
            <td>
              <xsl:value-of select="$trigger/@firing-events"/>
              <xsl:if test="$trigger/column[@list = '1']">
                <xsl:text> OF </xsl:text>
                <xsl:call-template name="column-names"><xsl:with-param name="columns" select="$trigger/column[@list = '1']"/></xsl:call-template>
              </xsl:if>
            </td>
          </tr>
          <tr>
            <th>On</th>
            <td>
              <xsl:value-of select="$trigger/@base-type"/>
              <xsl:if test="$trigger/@table">
                <xsl:text> </xsl:text>
                <xsl:call-template name="object-link">
                  <xsl:with-param name="prefix">
                    <xsl:choose>
                      <xsl:when test="$trigger/@base-type = 'VIEW'">vw</xsl:when>
                      <xsl:otherwise>tab</xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="owner">
                    <xsl:choose>
                      <xsl:when test="$trigger/@table-owner"><xsl:value-of select="$trigger/@table-owner"/></xsl:when>
                      <xsl:otherwise><xsl:value-of select="$owner"/></xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="name" select="$trigger/@table"/>
                  <xsl:with-param name="page-owner" select="$owner"/>
                </xsl:call-template>
                <xsl:if test="$trigger/@column-name"><xsl:value-of select="concat(' (nested table column ', $trigger/@column-name, ')')"/></xsl:if>
              </xsl:if>
            </td>
          </tr>
          <tr>
            <th>Status</th>
            <td>
              <xsl:choose>
                <xsl:when test="$trigger/@enabled = '0'">Disabled</xsl:when>
                <xsl:otherwise>Enabled</xsl:otherwise>
              </xsl:choose>
            </td>
          </tr>
          <tr><th>Valid</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$trigger/@valid"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td></tr>
          <xsl:if test="$trigger/@ref-old or $trigger/@ref-new or $trigger/@ref-parent">
            <tr>
              <th>Referencing</th>
              <td>
                <xsl:if test="$trigger/@ref-old"><xsl:value-of select="concat('OLD AS ', $trigger/@ref-old, ' ')"/></xsl:if>
                <xsl:if test="$trigger/@ref-new"><xsl:value-of select="concat('NEW AS ', $trigger/@ref-new, ' ')"/></xsl:if>
                <xsl:if test="$trigger/@ref-parent"><xsl:value-of select="concat('PARENT AS ', $trigger/@ref-parent)"/></xsl:if>
              </td>
            </tr>
          </xsl:if>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Action'"/><xsl:with-param name="value" select="$trigger/@action-type"/></xsl:call-template>
        </table>
        <xsl:call-template name="text-block"><xsl:with-param name="title" select="'When'"/><xsl:with-param name="text" select="$trigger/when-condition"/></xsl:call-template>
        <xsl:call-template name="source"><xsl:with-param name="title" select="'Body'"/><xsl:with-param name="text" select="string($trigger/body)"/></xsl:call-template>
        <xsl:call-template name="dependencies">
          <xsl:with-param name="dependencies" select="$trigger/dependencies/depends-on"/>
          <xsl:with-param name="owner" select="$owner"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
