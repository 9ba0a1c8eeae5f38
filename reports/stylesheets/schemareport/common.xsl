<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared by every page of the schema report: the page frame, the names of the kinds and the
     rendering of a snapshot element. Page names come from the program's page:object and
     page:summary functions, which follow its file-name escaping. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
      doctype-public="-//W3C//DTD HTML 4.01//EN" doctype-system="http://www.w3.org/TR/html4/strict.dtd"/>

  <!-- The image folder relative to the page, ending with "/", or empty. -->
  <xsl:param name="images" select="''"/>

  <!-- The page frame: title, style sheet, navigation line and the body given. -->
  <xsl:template name="frame">
    <xsl:param name="title"/>
    <xsl:param name="navigation"/>
    <xsl:param name="body"/>
    <html>
      <head>
        <title><xsl:value-of select="$title"/></title>
        <link rel="stylesheet" type="text/css" href="schemareport.css"/>
      </head>
      <body>
        <div class="navigation">
          <a href="report-summary.htm">Report summary</a>
          <xsl:copy-of select="$navigation"/>
        </div>
        <h1><img class="mark" src="{$images}equiv.gif" alt=""/><xsl:text> </xsl:text><xsl:value-of select="$title"/></h1>
        <xsl:copy-of select="$body"/>
      </body>
    </html>
  </xsl:template>

  <!-- The link to the summary page of a schema. -->
  <xsl:template name="schema-link">
    <xsl:param name="schema"/>
    <xsl:text> | </xsl:text>
    <a href="{page:summary('schema', $schema)}">Schema <xsl:value-of select="$schema"/></a>
  </xsl:template>

  <!-- The file prefix of a list element's kind. -->
  <xsl:template name="kind-prefix">
    <xsl:param name="list" select="local-name()"/>
    <xsl:choose>
      <xsl:when test="$list = 'database-links'">lnk</xsl:when>
      <xsl:when test="$list = 'synonyms'">syn</xsl:when>
      <xsl:when test="$list = 'sequences'">seq</xsl:when>
      <xsl:when test="$list = 'clusters'">clu</xsl:when>
      <xsl:when test="$list = 'tables'">tab</xsl:when>
      <xsl:when test="$list = 'views'">vw</xsl:when>
      <xsl:when test="$list = 'materialized-views'">mvw</xsl:when>
      <xsl:when test="$list = 'triggers'">trg</xsl:when>
      <xsl:when test="$list = 'functions'">fnc</xsl:when>
      <xsl:when test="$list = 'procedures'">prc</xsl:when>
      <xsl:when test="$list = 'packages'">pkg</xsl:when>
      <xsl:when test="$list = 'udts'">udt</xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- The heading of a list element's kind. -->
  <xsl:template name="kind-title">
    <xsl:param name="list" select="local-name()"/>
    <xsl:choose>
      <xsl:when test="$list = 'database-links'">Database links</xsl:when>
      <xsl:when test="$list = 'synonyms'">Synonyms</xsl:when>
      <xsl:when test="$list = 'sequences'">Sequences</xsl:when>
      <xsl:when test="$list = 'clusters'">Clusters</xsl:when>
      <xsl:when test="$list = 'tables'">Tables</xsl:when>
      <xsl:when test="$list = 'views'">Views</xsl:when>
      <xsl:when test="$list = 'materialized-views'">Materialized views</xsl:when>
      <xsl:when test="$list = 'triggers'">Triggers</xsl:when>
      <xsl:when test="$list = 'functions'">Functions</xsl:when>
      <xsl:when test="$list = 'procedures'">Procedures</xsl:when>
      <xsl:when test="$list = 'packages'">Packages</xsl:when>
      <xsl:when test="$list = 'udts'">Types</xsl:when>
      <xsl:otherwise><xsl:value-of select="$list"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The attributes of the report header as a property table. -->
  <xsl:template name="database-header">
    <xsl:param name="header" select="/*"/>
    <table class="properties">
      <xsl:for-each select="$header/@*">
        <tr><td class="name"><xsl:value-of select="local-name()"/></td><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- The entries of a list element, each a link to its object's page. -->
  <xsl:template name="object-links">
    <xsl:param name="list"/>
    <xsl:param name="schema"/>
    <xsl:variable name="prefix">
      <xsl:call-template name="kind-prefix"><xsl:with-param name="list" select="local-name($list)"/></xsl:call-template>
    </xsl:variable>
    <ul class="objects">
      <xsl:for-each select="$list/*">
        <li><a href="{page:object($prefix, $schema, @name)}"><xsl:value-of select="@name"/></a></li>
      </xsl:for-each>
    </ul>
  </xsl:template>

  <!-- A snapshot element: its attributes as a property table, its child elements nested, "ddl" as text. -->
  <xsl:template match="*" mode="element">
    <table class="element">
      <tr>
        <th colspan="2">
          <xsl:value-of select="local-name()"/>
          <xsl:if test="@name"><xsl:text> </xsl:text><xsl:value-of select="@name"/></xsl:if>
        </th>
      </tr>
      <xsl:for-each select="@*">
        <tr><td class="name"><xsl:value-of select="local-name()"/></td><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
      <xsl:if test="not(*) and normalize-space(.) != ''">
        <tr><td colspan="2"><pre class="text"><xsl:value-of select="."/></pre></td></tr>
      </xsl:if>
      <xsl:for-each select="*[local-name() != 'ddl']">
        <tr><td colspan="2" class="nested"><xsl:apply-templates select="." mode="element"/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="ddl" mode="element">
    <div class="ddl">
      <h2>DDL</h2>
      <pre><xsl:value-of select="."/></pre>
    </div>
  </xsl:template>

  <!-- The page of one object; the importing stylesheet names the kind by its list element. -->
  <xsl:template name="object-page">
    <xsl:param name="list"/>
    <xsl:param name="object" select="/*"/>
    <xsl:variable name="kind"><xsl:call-template name="kind-title"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
    <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
    <xsl:call-template name="frame">
      <xsl:with-param name="title" select="concat($object/@owner, '.', $object/@name)"/>
      <xsl:with-param name="navigation">
        <xsl:call-template name="schema-link"><xsl:with-param name="schema" select="$object/@owner"/></xsl:call-template>
        <xsl:text> | </xsl:text>
        <a href="{page:summary($prefix, $object/@owner)}"><xsl:value-of select="$kind"/></a>
      </xsl:with-param>
      <xsl:with-param name="body">
        <xsl:apply-templates select="$object" mode="element"/>
        <xsl:apply-templates select="$object/ddl" mode="element"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
