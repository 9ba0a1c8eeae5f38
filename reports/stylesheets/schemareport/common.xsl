<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared by every page of the schema report: the page frame, the names of the kinds, data types as Oracle
     writes them, and the sections that several kinds of object have (grants, dependencies, sources, DDL).
     Page names come from the program's page:object and page:summary functions, which follow its file-name
     escaping; page:reported tells whether an object has a page, so that no link leads nowhere. Every value
     is written as text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
      doctype-public="-//W3C//DTD HTML 4.01//EN" doctype-system="http://www.w3.org/TR/html4/strict.dtd"/>

  <!-- The image folder relative to the page, ending with "/", or empty. -->
  <xsl:param name="images" select="''"/>

  <!-- The page frame: title, style sheet, navigation line, heading and the body given. -->
  <xsl:template name="frame">
    <xsl:param name="title"/>
    <xsl:param name="kind" select="''"/>
    <xsl:param name="navigation"/>
    <xsl:param name="body"/>
    <html>
      <head>
        <title>
          <xsl:if test="$kind != ''"><xsl:value-of select="concat($kind, ' ')"/></xsl:if>
          <xsl:value-of select="$title"/>
        </title>
        <link rel="stylesheet" type="text/css" href="schemareport.css"/>
      </head>
      <body>
        <div class="navigation">
          <a href="report-summary.htm">Report summary</a>
          <xsl:copy-of select="$navigation"/>
        </div>
        <h1>
          <img class="mark" src="{$images}equiv.gif" alt=""/>
          <xsl:text> </xsl:text>
          <xsl:if test="$kind != ''"><span class="kind"><xsl:value-of select="$kind"/></span><xsl:text> </xsl:text></xsl:if>
          <xsl:value-of select="$title"/>
        </h1>
        <xsl:copy-of select="$body"/>
      </body>
    </html>
  </xsl:template>

  <!-- The link to the summary page of a schema. -->
  <xsl:template name="schema-link">
    <xsl:param name="schema"/>
    <xsl:text> &#8250; </xsl:text>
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

  <!-- The heading of one object of a kind, by its element. -->
  <xsl:template name="object-kind">
    <xsl:param name="element" select="local-name()"/>
    <xsl:choose>
      <xsl:when test="$element = 'database-link'">Database link</xsl:when>
      <xsl:when test="$element = 'sequence'">Sequence</xsl:when>
      <xsl:when test="$element = 'cluster'">Cluster</xsl:when>
      <xsl:when test="$element = 'table'">Table</xsl:when>
      <xsl:when test="$element = 'view'">View</xsl:when>
      <xsl:when test="$element = 'materialized-view'">Materialized view</xsl:when>
      <xsl:when test="$element = 'trigger'">Trigger</xsl:when>
      <xsl:when test="$element = 'function'">Function</xsl:when>
      <xsl:when test="$element = 'procedure'">Procedure</xsl:when>
      <xsl:when test="$element = 'package'">Package</xsl:when>
      <xsl:when test="$element = 'udt'">Type</xsl:when>
      <xsl:otherwise><xsl:value-of select="$element"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The file prefix of a dependency's object type, empty for a type without pages. -->
  <xsl:template name="type-prefix">
    <xsl:param name="type"/>
    <xsl:choose>
      <xsl:when test="$type = 'TABLE'">tab</xsl:when>
      <xsl:when test="$type = 'VIEW'">vw</xsl:when>
      <xsl:when test="$type = 'MATERIALIZED VIEW'">mvw</xsl:when>
      <xsl:when test="$type = 'SEQUENCE'">seq</xsl:when>
      <xsl:when test="$type = 'CLUSTER'">clu</xsl:when>
      <xsl:when test="$type = 'TRIGGER'">trg</xsl:when>
      <xsl:when test="$type = 'FUNCTION'">fnc</xsl:when>
      <xsl:when test="$type = 'PROCEDURE'">prc</xsl:when>
      <xsl:when test="$type = 'PACKAGE' or $type = 'PACKAGE BODY'">pkg</xsl:when>
      <xsl:when test="$type = 'TYPE' or $type = 'TYPE BODY'">udt</xsl:when>
      <xsl:when test="$type = 'DATABASE LINK'">lnk</xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- An object's name, with its owner when that is not the page's, linked when the object has a page. -->
  <xsl:template name="object-link">
    <xsl:param name="prefix"/>
    <xsl:param name="owner"/>
    <xsl:param name="name"/>
    <xsl:param name="page-owner"/>
    <xsl:variable name="text">
      <xsl:if test="$owner != $page-owner"><xsl:value-of select="concat($owner, '.')"/></xsl:if>
      <xsl:value-of select="$name"/>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$prefix != '' and page:reported($prefix, $owner, $name)">
        <a href="{page:object($prefix, $owner, $name)}"><xsl:value-of select="$text"/></a>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The navigation line of an object page and the page around its body. -->
  <xsl:template name="object-page">
    <xsl:param name="list"/>
    <xsl:param name="object" select="/*"/>
    <xsl:param name="body"/>
    <xsl:variable name="kind"><xsl:call-template name="kind-title"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
    <xsl:variable name="prefix"><xsl:call-template name="kind-prefix"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
    <xsl:call-template name="frame">
      <xsl:with-param name="kind"><xsl:call-template name="object-kind"><xsl:with-param name="element" select="local-name($object)"/></xsl:call-template></xsl:with-param>
      <xsl:with-param name="title" select="concat($object/@owner, '.', $object/@name)"/>
      <xsl:with-param name="navigation">
        <xsl:call-template name="schema-link"><xsl:with-param name="schema" select="$object/@owner"/></xsl:call-template>
        <xsl:text> &#8250; </xsl:text>
        <a href="{page:summary($prefix, $object/@owner)}"><xsl:value-of select="$kind"/></a>
      </xsl:with-param>
      <xsl:with-param name="body">
        <xsl:if test="$object/comment">
          <p class="comment"><xsl:value-of select="$object/comment"/></p>
        </xsl:if>
        <xsl:copy-of select="$body"/>
        <xsl:apply-templates select="$object/ddl"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- A row of a property table; nothing for an empty value. -->
  <xsl:template name="property">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="string($value) != ''">
      <tr><th><xsl:value-of select="$label"/></th><td><xsl:value-of select="$value"/></td></tr>
    </xsl:if>
  </xsl:template>

  <!-- "Yes" or "No" for a flag attribute of the snapshot, with its default when absent. -->
  <xsl:template name="yes-no">
    <xsl:param name="flag"/>
    <xsl:param name="default" select="'0'"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="$flag"><xsl:value-of select="$flag"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$default"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$value = '1' or $value = 'yes' or $value = 'true'">Yes</xsl:when>
      <xsl:otherwise>No</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The names of the column elements given, separated by commas. -->
  <xsl:template name="column-names">
    <xsl:param name="columns"/>
    <xsl:for-each select="$columns">
      <xsl:if test="position() != 1"><xsl:text>, </xsl:text></xsl:if>
      <xsl:value-of select="@name"/>
    </xsl:for-each>
  </xsl:template>

  <!-- A constraint's state: enabled or disabled, and what differs from the usual. -->
  <xsl:template name="constraint-state">
    <xsl:param name="constraint" select="."/>
    <xsl:choose>
      <xsl:when test="$constraint/@enabled = '0'">Disabled</xsl:when>
      <xsl:otherwise>Enabled</xsl:otherwise>
    </xsl:choose>
    <xsl:if test="$constraint/@validated = '0'">, not validated</xsl:if>
    <xsl:choose>
      <xsl:when test="$constraint/@initially-deferred = '1'">, initially deferred</xsl:when>
      <xsl:when test="$constraint/@deferrable = '1'">, deferrable</xsl:when>
    </xsl:choose>
    <xsl:if test="$constraint/@rely = '1'">, rely</xsl:if>
  </xsl:template>

  <!-- A data type as Oracle writes it: NUMBER(6), NUMBER(8,2), VARCHAR2(20 BYTE), TIMESTAMP(6) WITH TIME ZONE. -->
  <xsl:template match="sql-datatype" mode="datatype">
    <xsl:variable name="type" select="@type"/>
    <xsl:choose>
      <xsl:when test="$type = 'NUMBER'">
        <xsl:text>NUMBER</xsl:text>
        <xsl:choose>
          <xsl:when test="@precision and (not(@scale) or @scale = '0')"><xsl:value-of select="concat('(', @precision, ')')"/></xsl:when>
          <xsl:when test="@precision"><xsl:value-of select="concat('(', @precision, ',', @scale, ')')"/></xsl:when>
          <xsl:when test="@scale"><xsl:value-of select="concat('(*,', @scale, ')')"/></xsl:when>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$type = 'FLOAT' and @precision"><xsl:value-of select="concat('FLOAT(', @precision, ')')"/></xsl:when>
      <xsl:when test="$type = 'VARCHAR2' or $type = 'CHAR' or $type = 'CHAR VARYING'">
        <xsl:value-of select="concat($type, '(', @length)"/>
        <xsl:choose>
          <xsl:when test="@in-bytes = '1'"> BYTE</xsl:when>
          <xsl:otherwise> CHAR</xsl:otherwise>
        </xsl:choose>
        <xsl:text>)</xsl:text>
      </xsl:when>
      <xsl:when test="@length and ($type = 'NCHAR' or $type = 'NVARCHAR2' or $type = 'NCHAR VARYING' or $type = 'RAW'
                      or $type = 'UROWID' or $type = 'BIT' or $type = 'BIT VARYING')">
        <xsl:value-of select="concat($type, '(', @length, ')')"/>
      </xsl:when>
      <xsl:when test="starts-with($type, 'TIMESTAMP') or starts-with($type, 'TIME ') or $type = 'TIME'">
        <xsl:variable name="base">
          <xsl:choose>
            <xsl:when test="starts-with($type, 'TIMESTAMP')">TIMESTAMP</xsl:when>
            <xsl:otherwise>TIME</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:value-of select="$base"/>
        <xsl:if test="@precision"><xsl:value-of select="concat('(', @precision, ')')"/></xsl:if>
        <xsl:choose>
          <xsl:when test="contains($type, 'LOCAL')"> WITH LOCAL TIME ZONE</xsl:when>
          <xsl:when test="contains($type, 'WITH')"> WITH TIME ZONE</xsl:when>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$type = 'INTERVAL YEAR-MONTH' or $type = 'INTERVAL DAY-TIME'">
        <xsl:variable name="of">
          <xsl:choose>
            <xsl:when test="@of"><xsl:value-of select="@of"/></xsl:when>
            <xsl:when test="$type = 'INTERVAL YEAR-MONTH'">YEAR</xsl:when>
            <xsl:otherwise>DAY</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="to">
          <xsl:choose>
            <xsl:when test="@to"><xsl:value-of select="@to"/></xsl:when>
            <xsl:when test="$type = 'INTERVAL YEAR-MONTH'">MONTH</xsl:when>
            <xsl:otherwise>SECOND</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:value-of select="concat('INTERVAL ', $of)"/>
        <xsl:if test="@precision"><xsl:value-of select="concat('(', @precision, ')')"/></xsl:if>
        <xsl:value-of select="concat(' TO ', $to)"/>
        <xsl:if test="$to = 'SECOND' and @seconds-precision"><xsl:value-of select="concat('(', @seconds-precision, ')')"/></xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$type"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="user-datatype" mode="datatype">
    <xsl:if test="@reference = '1'">REF </xsl:if>
    <xsl:if test="@type-owner"><xsl:value-of select="concat(@type-owner, '.')"/></xsl:if>
    <xsl:value-of select="@type-name"/>
  </xsl:template>

  <!-- The rows of a segment's placement and storage, for a property table. -->
  <xsl:template name="segment-rows">
    <xsl:param name="segment"/>
    <xsl:call-template name="property"><xsl:with-param name="label" select="'Tablespace'"/><xsl:with-param name="value" select="$segment/tablespace/@name"/></xsl:call-template>
    <xsl:for-each select="$segment/block-attributes/@*">
      <xsl:call-template name="property"><xsl:with-param name="label" select="translate(local-name(), 'abcdefghijklmnopqrstuvwxyz-', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/><xsl:with-param name="value" select="."/></xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="$segment/storage/@*">
      <xsl:call-template name="property"><xsl:with-param name="label" select="translate(local-name(), 'abcdefghijklmnopqrstuvwxyz-', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ_')"/><xsl:with-param name="value" select="."/></xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- The grants given, with the column of a column grant. -->
  <xsl:template name="grants">
    <xsl:param name="grants"/>
    <xsl:if test="$grants">
      <h2>Grants</h2>
      <table class="list">
        <tr><th>Grantee</th><th>Privilege</th><th>Column</th><th>Grantable</th><th>Grantor</th></tr>
        <xsl:for-each select="$grants">
          <tr>
            <td><xsl:value-of select="@grantee"/></td>
            <td><xsl:value-of select="@privilege"/></td>
            <td>
              <xsl:choose>
                <xsl:when test="@column-name"><xsl:value-of select="@column-name"/></xsl:when>
                <xsl:when test="local-name(..) = 'column'"><xsl:value-of select="../@name"/></xsl:when>
              </xsl:choose>
            </td>
            <td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="@grant-option"/></xsl:call-template></td>
            <td><xsl:value-of select="@grantor"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- The objects the object depends on, each linked when it has a page. -->
  <xsl:template name="dependencies">
    <xsl:param name="dependencies"/>
    <xsl:param name="owner"/>
    <xsl:param name="title" select="'Depends on'"/>
    <xsl:if test="$dependencies">
      <h2><xsl:value-of select="$title"/></h2>
      <table class="list">
        <tr><th>Object</th><th>Type</th><th>Database link</th></tr>
        <xsl:for-each select="$dependencies">
          <xsl:variable name="dependency-owner">
            <xsl:choose>
              <xsl:when test="@owner"><xsl:value-of select="@owner"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$owner"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <tr>
            <td>
              <xsl:call-template name="object-link">
                <xsl:with-param name="prefix">
                  <xsl:if test="not(@database-link) or @database-link = ''">
                    <xsl:call-template name="type-prefix"><xsl:with-param name="type" select="@type"/></xsl:call-template>
                  </xsl:if>
                </xsl:with-param>
                <xsl:with-param name="owner" select="$dependency-owner"/>
                <xsl:with-param name="name" select="@name"/>
                <xsl:with-param name="page-owner" select="$owner"/>
              </xsl:call-template>
            </td>
            <td><xsl:value-of select="@type"/></td>
            <td><xsl:value-of select="@database-link"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A source text with its line numbers, which a copy of the text leaves out. -->
  <xsl:template name="source">
    <xsl:param name="title"/>
    <xsl:param name="text"/>
    <h2><xsl:value-of select="$title"/></h2>
    <pre class="source"><xsl:for-each select="page:lines($text)"><span class="line-number"><xsl:value-of select="substring('     ', string-length(position()))"/><xsl:value-of select="position()"/><xsl:text> </xsl:text></span><xsl:value-of select="."/><xsl:text>&#10;</xsl:text></xsl:for-each></pre>
  </xsl:template>

  <!-- A text of the object (a query, a condition) as it stands. -->
  <xsl:template name="text-block">
    <xsl:param name="title"/>
    <xsl:param name="text"/>
    <xsl:if test="string($text) != ''">
      <h2><xsl:value-of select="$title"/></h2>
      <pre class="text"><xsl:value-of select="$text"/></pre>
    </xsl:if>
  </xsl:template>

  <!-- Whether a program unit, its specification or its body is valid or wrapped. -->
  <xsl:template name="unit-properties">
    <xsl:param name="unit"/>
    <table class="properties">
      <tr><th>Valid</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$unit/@valid"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td></tr>
      <xsl:if test="$unit/source/@wrapped = '1'"><tr><th>Wrapped</th><td>Yes</td></tr></xsl:if>
    </table>
  </xsl:template>

  <!-- A package or a type: the specification and the body, each when it has one. -->
  <xsl:template name="specification-and-body">
    <xsl:param name="unit" select="/*"/>
    <xsl:variable name="owner" select="string($unit/@owner)"/>
    <table class="properties">
      <tr><th>Valid</th><td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="$unit/@valid"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td></tr>
      <tr>
        <th>Specification</th>
        <td>
          <xsl:choose>
            <xsl:when test="normalize-space($unit/specification/source) = ''">None</xsl:when>
            <xsl:when test="$unit/specification/@valid = '0'">Invalid</xsl:when>
            <xsl:otherwise>Valid</xsl:otherwise>
          </xsl:choose>
          <xsl:if test="$unit/specification/source/@wrapped = '1'">, wrapped</xsl:if>
        </td>
      </tr>
      <tr>
        <th>Body</th>
        <td>
          <xsl:choose>
            <xsl:when test="normalize-space($unit/body/source) = ''">None</xsl:when>
            <xsl:when test="$unit/body/@valid = '0'">Invalid</xsl:when>
            <xsl:otherwise>Valid</xsl:otherwise>
          </xsl:choose>
          <xsl:if test="$unit/body/source/@wrapped = '1'">, wrapped</xsl:if>
        </td>
      </tr>
    </table>
    <xsl:if test="normalize-space($unit/specification/source) != ''">
      <xsl:call-template name="source"><xsl:with-param name="title" select="'Specification'"/><xsl:with-param name="text" select="string($unit/specification/source)"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space($unit/body/source) != ''">
      <xsl:call-template name="source"><xsl:with-param name="title" select="'Body'"/><xsl:with-param name="text" select="string($unit/body/source)"/></xsl:call-template>
    </xsl:if>
    <xsl:call-template name="dependencies">
      <xsl:with-param name="dependencies" select="$unit/specification/dependencies/depends-on"/>
      <xsl:with-param name="owner" select="$owner"/>
      <xsl:with-param name="title" select="'Specification depends on'"/>
    </xsl:call-template>
    <xsl:call-template name="dependencies">
      <xsl:with-param name="dependencies" select="$unit/body/dependencies/depends-on"/>
      <xsl:with-param name="owner" select="$owner"/>
      <xsl:with-param name="title" select="'Body depends on'"/>
    </xsl:call-template>
    <xsl:call-template name="grants"><xsl:with-param name="grants" select="$unit/grant"/></xsl:call-template>
  </xsl:template>

  <xsl:template match="ddl">
    <h2>DDL</h2>
    <pre class="ddl"><xsl:value-of select="."/></pre>
  </xsl:template>

</xsl:stylesheet>
