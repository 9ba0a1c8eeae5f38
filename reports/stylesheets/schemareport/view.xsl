<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one view: its columns, its query, what it depends on, its grants and its DDL. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="view" select="/view"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'views'"/>
      <xsl:with-param name="body">
        <table class="properties">
          <tr><th>Valid</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$view/@valid"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td></tr>
          <xsl:if test="$view/column"><tr><th>Columns</th><td><xsl:value-of select="count($view/column)"/></td></tr></xsl:if>
        </table>
        <xsl:if test="$view/column">
          <h2>Columns</h2>
          <table class="list">
            <tr><th>#</th><th>Name</th><th>Data type</th><th>Nullable</th><th>Comment</th></tr>
            <xsl:for-each select="$view/column">
              <tr>
                <td class="number"><xsl:value-of select="position()"/></td>
                <td class="name"><xsl:value-of select="@name"/></td>
                <td><xsl:apply-templates select="sql-datatype | user-datatype" mode="datatype"/></td>
                <td>
                  <xsl:choose>
                    <xsl:when test="@mandatory = '1'">No</xsl:when>
                    <xsl:otherwise>Yes</xsl:otherwise>
                  </xsl:choose>
                </td>
                <td><xsl:value-of select="comment"/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:call-template name="text-block"><xsl:with-param name="title" select="'Query'"/><xsl:with-param name="text" select="$view/subquery"/></xsl:call-template>
        <xsl:call-template name="dependencies">
          <xsl:with-param name="dependencies" select="$view/dependencies/depends-on"/>
          <xsl:with-param name="owner" select="string($view/@owner)"/>
        </xsl:call-template>
        <xsl:call-template name="grants"><xsl:with-param name="grants" select="$view/grant | $view/column/grant"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
