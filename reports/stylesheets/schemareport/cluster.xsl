<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one cluster: its key, its settings, the tables in it, its indexes and storage. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="cluster" select="/cluster"/>
    <xsl:variable name="owner" select="string($cluster/@owner)"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'clusters'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Type'"/><xsl:with-param name="value" select="$cluster/@cluster-type"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Key size'"/><xsl:with-param name="value" select="$cluster/@key-size"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Hash keys'"/><xsl:with-param name="value" select="$cluster/@hash-keys"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Hash expression'"/><xsl:with-param name="value" select="$cluster/hash-expression"/></xsl:call-template>
          <tr><th>Single table</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$cluster/@single-table"/></xsl:call-template></td></tr>
          <tr><th>Cache</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$cluster/@cache"/></xsl:call-template></td></tr>
          <xsl:call-template name="segment-rows"><xsl:with-param name="segment" select="$cluster/segment-attributes"/></xsl:call-template>
        </table>
        <h2>Key columns</h2>
        <table class="list">
          <tr><th>#</th><th>Name</th><th>Data type</th></tr>
          <xsl:for-each select="$cluster/column">
            <tr>
              <td class="number"><xsl:value-of select="position()"/></td>
              <td class="name"><xsl:value-of select="@name"/></td>
              <td><xsl:apply-templates select="sql-datatype | user-datatype" mode="datatype"/></td>
            </tr>
          </xsl:for-each>
        </table>
        <xsl:if test="$cluster/table">
          <h2>Tables</h2>
          <p class="objects">
            <xsl:for-each select="$cluster/table">
              <xsl:if test="position() != 1"><xsl:text> &#183; </xsl:text></xsl:if>
              <xsl:call-template name="object-link">
                <xsl:with-param name="prefix" select="'tab'"/>
                <xsl:with-param name="owner" select="$owner"/>
                <xsl:with-param name="name" select="@name"/>
                <xsl:with-param name="page-owner" select="$owner"/>
              </xsl:call-template>
            </xsl:for-each>
          </p>
        </xsl:if>
        <xsl:if test="$cluster/index">
          <h2>Indexes</h2>
          <table class="list">
            <tr><th>Name</th><th>Type</th><th>Tablespace</th></tr>
            <xsl:for-each select="$cluster/index">
              <tr>
                <td><xsl:value-of select="@name"/></td>
                <td><xsl:value-of select="@type"/></td>
                <td><xsl:value-of select="segment-attributes/tablespace/@name"/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
