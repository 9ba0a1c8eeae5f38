<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one materialized view: its refresh settings, its master, its query and what it depends on. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="view" select="/materialized-view"/>
    <xsl:variable name="owner" select="string($view/@owner)"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'materialized-views'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <tr>
            <th>Container table</th>
            <td>
              <xsl:call-template name="object-link">
                <xsl:with-param name="prefix" select="'tab'"/>
                <xsl:with-param name="owner" select="$owner"/>
                <xsl:with-param name="name">
                  <xsl:choose>
                    <xsl:when test="$view/@container-name"><xsl:value-of select="$view/@container-name"/></xsl:when>
                    <xsl:otherwise><xsl:value-of select="$view/@name"/></xsl:otherwise>
                  </xsl:choose>
                </xsl:with-param>
                <xsl:with-param name="page-owner" select="$owner"/>
              </xsl:call-template>
            </td>
          </tr>
          <xsl:if test="$view/@master-name">
            <tr>
              <th>Master</th>
              <td>
                <xsl:call-template name="object-link">
                  <xsl:with-param name="prefix"><xsl:if test="not($view/@master-link)">tab</xsl:if></xsl:with-param>
                  <xsl:with-param name="owner">
                    <xsl:choose>
                      <xsl:when test="$view/@master-owner"><xsl:value-of select="$view/@master-owner"/></xsl:when>
                      <xsl:otherwise><xsl:value-of select="$owner"/></xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="name" select="$view/@master-name"/>
                  <xsl:with-param name="page-owner" select="$owner"/>
                </xsl:call-template>
                <xsl:if test="$view/@master-link"><xsl:value-of select="concat('@', $view/@master-link)"/></xsl:if>
              </td>
            </tr>
          </xsl:if>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Refresh method'"/><xsl:with-param name="value" select="$view/@refresh-method"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Refresh type'"/><xsl:with-param name="value" select="$view/@refresh-type"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Refresh mode'"/><xsl:with-param name="value" select="$view/@refresh-mode"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Start with'"/><xsl:with-param name="value" select="$view/@start-with-time"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Next'"/><xsl:with-param name="value" select="$view/@next-expression"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Last refresh'"/><xsl:with-param name="value" select="$view/@last-refresh-time"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Refresh group'"/><xsl:with-param name="value" select="$view/@refresh-group"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Refresh errors'"/><xsl:with-param name="value" select="$view/@refresh-errors"/></xsl:call-template>
          <tr><th>Fast refreshed</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@fast-refreshed"/></xsl:call-template></td></tr>
          <tr><th>Completely refreshed</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@complete-refreshed"/></xsl:call-template></td></tr>
          <tr><th>Uses a log</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@can-use-log"/></xsl:call-template></td></tr>
          <tr><th>Updatable</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@updatable"/></xsl:call-template></td></tr>
          <tr><th>On a prebuilt table</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@prebuilt"/></xsl:call-template></td></tr>
          <tr><th>Valid</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@valid"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td></tr>
        </table>
        <xsl:call-template name="text-block"><xsl:with-param name="title" select="'Query'"/><xsl:with-param name="text" select="$view/subquery"/></xsl:call-template>
        <xsl:call-template name="dependencies">
          <xsl:with-param name="dependencies" select="$view/dependencies/depends-on"/>
          <xsl:with-param name="owner" select="$owner"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
