<?xml version="1.0" encoding="UTF-8"?>
<!-- The HTML differences report, made from the differences document. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="parameters.xsl"/>
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-public="-//W3C//DTD HTML 4.01//EN"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Database Differences Report</title>
        <style type="text/css">
          body { font-family: sans-serif; font-size: 10pt; }
          table { border-collapse: collapse; margin-bottom: 8px; }
          th, td { border: 1px solid #a0a0a0; padding: 2px 6px; text-align: left; vertical-align: top; }
          th { background-color: #e0e0e0; }
          td.count { text-align: right; }
          td.line { font-family: monospace; white-space: pre; }
          tr.extra { color: #008000; }
          tr.absent { color: #c00000; }
          tr.not-equal { color: #0000c0; }
          .extra { color: #008000; }
          .absent { color: #c00000; }
          .not-equal { color: #0000c0; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="database-differences"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="database-differences">
    <h1>Database Differences Report</h1>
    <p>Created <xsl:value-of select="@report-timestamp"/></p>
    <xsl:apply-templates select="report-context"/>
    <xsl:choose>
      <xsl:when test="database">
        <xsl:apply-templates select="database"/>
      </xsl:when>
      <xsl:otherwise>
        <p>The databases do not differ.</p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="report-context">
    <h2>Databases compared</h2>
    <table>
      <tr>
        <th>Database</th>
        <th>Name</th>
        <th>User</th>
        <th>Server type</th>
        <th>Server version</th>
        <th>Snapshot</th>
        <th>Snapshot time</th>
      </tr>
      <xsl:for-each select="database-archive">
        <tr>
          <td>
            <xsl:choose>
              <xsl:when test="@archive-type = 'working'">Working</xsl:when>
              <xsl:when test="@archive-type = 'reference'">Reference</xsl:when>
              <xsl:otherwise><xsl:value-of select="@archive-type"/></xsl:otherwise>
            </xsl:choose>
          </td>
          <td><xsl:value-of select="@database-name"/></td>
          <td><xsl:value-of select="@user-name"/></td>
          <td><xsl:value-of select="@server-type"/></td>
          <td><xsl:value-of select="@server-version"/></td>
          <td><xsl:value-of select="@archive-name"/></td>
          <td><xsl:value-of select="@archive-timestamp"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <xsl:if test="database-archive/left-out">
      <h2>Objects left out</h2>
      <p>A capture left these objects out: they are not compared, and a synchronisation script leaves them untouched.</p>
      <table>
        <tr>
          <th>Database</th>
          <th>Kind</th>
          <th>Owner</th>
          <th>Name</th>
          <th>Reason</th>
        </tr>
        <xsl:for-each select="database-archive/left-out">
          <tr>
            <td>
              <xsl:choose>
                <xsl:when test="../@archive-type = 'working'">Working</xsl:when>
                <xsl:when test="../@archive-type = 'reference'">Reference</xsl:when>
                <xsl:otherwise><xsl:value-of select="../@archive-type"/></xsl:otherwise>
              </xsl:choose>
            </td>
            <td><xsl:value-of select="@kind"/></td>
            <td><xsl:value-of select="@owner"/></td>
            <td><xsl:value-of select="@name"/></td>
            <td><xsl:value-of select="@reason"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template match="database">
    <h2>Summary</h2>
    <table>
      <tr>
        <th>Kind</th>
        <th>Equivalent</th>
        <th>Changed</th>
        <th>Extra</th>
        <th>Absent</th>
      </tr>
      <xsl:for-each select="*">
        <tr>
          <td><xsl:call-template name="kind-label"/></td>
          <td class="count"><xsl:value-of select="@count-equivalent"/></td>
          <td class="count"><xsl:value-of select="@count-not-equal"/></td>
          <td class="count"><xsl:value-of select="@count-extra"/></td>
          <td class="count"><xsl:value-of select="@count-absent"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <p>Extra objects exist in the reference database only, absent objects in the working database only.</p>
    <xsl:apply-templates select="*[@state]" mode="kind"/>
  </xsl:template>

  <!-- One kind: its one-sided and equivalent objects, then every changed object. -->
  <xsl:template match="*" mode="kind">
    <h2><xsl:call-template name="kind-label"/></h2>
    <xsl:call-template name="object-list">
      <xsl:with-param name="objects" select="*[@state = 'extra']"/>
      <xsl:with-param name="title">Extra</xsl:with-param>
      <xsl:with-param name="state">extra</xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="object-list">
      <xsl:with-param name="objects" select="*[@state = 'absent']"/>
      <xsl:with-param name="title">Absent</xsl:with-param>
      <xsl:with-param name="state">absent</xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="object-list">
      <xsl:with-param name="objects" select="*[not(@state)]"/>
      <xsl:with-param name="title">Equivalent</xsl:with-param>
      <xsl:with-param name="state">equal</xsl:with-param>
    </xsl:call-template>
    <xsl:for-each select="*[@state = 'not-equal']">
      <h3>
        <xsl:call-template name="state-image"/>
        <xsl:text> Changed: </xsl:text>
        <xsl:call-template name="object-name"/>
      </h3>
      <xsl:apply-templates select="*" mode="detail"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="object-list">
    <xsl:param name="objects"/>
    <xsl:param name="title"/>
    <xsl:param name="state"/>
    <xsl:if test="$objects">
      <table>
        <tr>
          <th><xsl:value-of select="$title"/></th>
        </tr>
        <xsl:for-each select="$objects">
          <tr class="{$state}">
            <td>
              <xsl:call-template name="state-image"/>
              <xsl:text> </xsl:text>
              <xsl:call-template name="object-name"/>
            </td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- Below a changed object: parts that differ, each with its rows. -->
  <xsl:template match="*" mode="detail">
    <xsl:if test="@state">
      <h4>
        <xsl:call-template name="state-image"/>
        <xsl:text> </xsl:text>
        <xsl:value-of select="local-name()"/>
        <xsl:if test="@name">
          <xsl:text> </xsl:text>
          <xsl:call-template name="object-name"/>
        </xsl:if>
        <xsl:for-each select="@*[not(name() = 'name' or name() = 'new-name' or name() = 'owner' or
                                     name() = 'new-owner' or name() = 'state')]">
          <xsl:text>, </xsl:text>
          <xsl:value-of select="name()"/>
          <xsl:text> </xsl:text>
          <xsl:value-of select="."/>
        </xsl:for-each>
        <xsl:if test="@state != 'not-equal'">
          <xsl:text> (</xsl:text>
          <xsl:call-template name="state-label"/>
          <xsl:text>)</xsl:text>
        </xsl:if>
      </h4>
      <xsl:choose>
        <xsl:when test="chunk">
          <xsl:call-template name="source-chunks"/>
        </xsl:when>
        <xsl:when test="value or new-value">
          <table>
            <tr>
              <th>Old value</th>
              <th>New value</th>
            </tr>
            <tr class="{@state}">
              <td class="line"><xsl:value-of select="value"/></td>
              <td class="line"><xsl:value-of select="new-value"/></td>
            </tr>
          </table>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="property">
        <xsl:call-template name="property-rows"/>
      </xsl:if>
      <xsl:apply-templates select="*[not(self::chunk or self::value or self::new-value or self::property)]"
                           mode="detail"/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="properties" mode="detail">
    <xsl:if test="@state">
      <xsl:call-template name="property-rows"/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="property-rows">
    <table>
      <tr>
        <th>Property</th>
        <th>Old value</th>
        <th>New value</th>
        <th>State</th>
      </tr>
      <xsl:for-each select="property">
        <tr>
          <xsl:if test="@state">
            <xsl:attribute name="class"><xsl:value-of select="@state"/></xsl:attribute>
          </xsl:if>
          <td><xsl:value-of select="@name"/></td>
          <td><xsl:value-of select="@value"/></td>
          <td><xsl:value-of select="@new-value"/></td>
          <td><xsl:call-template name="state-label"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="source-chunks">
    <table>
      <tr>
        <th>Old line</th>
        <th>New line</th>
        <th>Text</th>
      </tr>
      <xsl:for-each select="chunk">
        <xsl:variable name="state" select="@state"/>
        <xsl:variable name="old-start" select="@old-start"/>
        <xsl:variable name="new-start" select="@new-start"/>
        <xsl:for-each select="l">
          <xsl:variable name="offset" select="position() - 1"/>
          <tr>
            <xsl:if test="$state">
              <xsl:attribute name="class"><xsl:value-of select="$state"/></xsl:attribute>
            </xsl:if>
            <td class="count"><xsl:if test="$old-start"><xsl:value-of select="$old-start + $offset"/></xsl:if></td>
            <td class="count"><xsl:if test="$new-start"><xsl:value-of select="$new-start + $offset"/></xsl:if></td>
            <td class="line"><xsl:value-of select="."/></td>
          </tr>
        </xsl:for-each>
        <xsl:for-each select="s">
          <xsl:variable name="offset" select="position() - 1"/>
          <tr class="absent">
            <td class="count"><xsl:value-of select="$old-start + $offset"/></td>
            <td class="count"/>
            <td class="line"><xsl:value-of select="r"/></td>
          </tr>
          <tr class="extra">
            <td class="count"/>
            <td class="count"><xsl:value-of select="$new-start + $offset"/></td>
            <td class="line"><xsl:value-of select="i"/></td>
          </tr>
        </xsl:for-each>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="object-name">
    <xsl:if test="@owner">
      <xsl:value-of select="@owner"/>
      <xsl:text>.</xsl:text>
    </xsl:if>
    <xsl:value-of select="@name"/>
    <xsl:if test="@new-owner or @new-name">
      <xsl:text>  &lt;==&gt;  </xsl:text>
      <xsl:choose>
        <xsl:when test="@new-owner"><xsl:value-of select="@new-owner"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@owner"/></xsl:otherwise>
      </xsl:choose>
      <xsl:if test="@owner or @new-owner">
        <xsl:text>.</xsl:text>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="@new-name"><xsl:value-of select="@new-name"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@name"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="state-label">
    <xsl:choose>
      <xsl:when test="@state = 'extra'">extra</xsl:when>
      <xsl:when test="@state = 'absent'">absent</xsl:when>
      <xsl:when test="@state = 'not-equal'">changed</xsl:when>
      <xsl:when test="@state"><xsl:value-of select="@state"/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="state-image">
    <xsl:variable name="file">
      <xsl:choose>
        <xsl:when test="@state = 'extra'">extra.gif</xsl:when>
        <xsl:when test="@state = 'absent'">absent.gif</xsl:when>
        <xsl:when test="@state = 'not-equal'">changed.gif</xsl:when>
        <xsl:otherwise>equiv.gif</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <img src="{$images-dir}{$file}" width="12" height="12" alt=""/>
  </xsl:template>

  <xsl:template name="kind-label">
    <xsl:choose>
      <xsl:when test="self::directories">Directories</xsl:when>
      <xsl:when test="self::libraries">Libraries</xsl:when>
      <xsl:when test="self::database-links">Database links</xsl:when>
      <xsl:when test="self::synonyms">Synonyms</xsl:when>
      <xsl:when test="self::sequences">Sequences</xsl:when>
      <xsl:when test="self::clusters">Clusters</xsl:when>
      <xsl:when test="self::tables">Tables</xsl:when>
      <xsl:when test="self::views">Views</xsl:when>
      <xsl:when test="self::materialized-views">Materialized views</xsl:when>
      <xsl:when test="self::functions">Functions</xsl:when>
      <xsl:when test="self::procedures">Procedures</xsl:when>
      <xsl:when test="self::packages">Packages</xsl:when>
      <xsl:when test="self::udts">Types</xsl:when>
      <xsl:when test="self::triggers">Triggers</xsl:when>
      <xsl:otherwise><xsl:value-of select="local-name()"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
