<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary page of one kind of object of a schema: a table of its objects, each linked to its page,
     with the comment of a table or view. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>
  <xsl:template match="/">
    <xsl:variable name="schema" select="/*/schema"/>
    <xsl:variable name="list" select="$schema/*[1]"/>
    <xsl:variable name="kind"><xsl:call-template name="kind-title"><xsl:with-param name="list" select="local-name($list)"/></xsl:call-template></xsl:variable>
    <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"><xsl:with-param name="list" select="local-name($list)"/></xsl:call-template></xsl:variable>
    <xsl:variable name="commented" select="$prefix = 'tab' or $prefix = 'vw'"/>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="concat($kind, ' of ', $schema/@name)"/>
      <xsl:with-param name="navigation">
        <xsl:call-template name="schema-link"><xsl:with-param name="schema" select="$schema/@name"/></xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="body">
        <p class="note"><xsl:value-of select="concat(count($list/*), ' ', $kind)"/></p>
        <table class="list">
          <tr>
            <th>#</th><th>Name</th>
            <xsl:if test="$commented"><th>Comment</th></xsl:if>
          </tr>
          <xsl:for-each select="$list/*">
            <tr>
              <td class="number"><xsl:value-of select="position()"/></td>
              <td class="name"><a href="{page:object($prefix, $schema/@name, @name)}"><xsl:value-of select="@name"/></a></td>
              <xsl:if test="$commented"><td><xsl:value-of select="page:comment($prefix, $schema/@name, @name)"/></td></xsl:if>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
