<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of one table: its columns, keys, the tables that refer to it, checks, indexes, triggers, grants,
     organisation and storage, and its DDL. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:import href="common.xsl"/>

  <xsl:template match="/">
    <xsl:variable name="table" select="/table"/>
    <xsl:variable name="owner" select="string($table/@owner)"/>
    <xsl:call-template name="object-page">
      <xsl:with-param name="list" select="'tables'"/>
      <xsl:with-param name="body">
        <xsl:apply-templates select="$table" mode="general"/>
        <xsl:apply-templates select="$table" mode="columns"/>
        <xsl:apply-templates select="$table/primary-key | $table/unique-key" mode="keys"/>
        <xsl:if test="$table/foreign-key">
          <h2>Foreign keys</h2>
          <table class="list">
            <tr><th>Name</th><th>Columns</th><th>References</th><th>Referenced columns</th><th>On delete</th><th>State</th></tr>
            <xsl:for-each select="$table/foreign-key">
              <xsl:variable name="parent-owner">
                <xsl:choose>
                  <xsl:when test="references/table/@owner"><xsl:value-of select="references/table/@owner"/></xsl:when>
                  <xsl:when test="references/@owner"><xsl:value-of select="references/@owner"/></xsl:when>
                  <xsl:otherwise><xsl:value-of select="$owner"/></xsl:otherwise>
                </xsl:choose>
              </xsl:variable>
              <tr>
                <td><xsl:value-of select="@name"/></td>
                <td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="column"/></xsl:call-template></td>
                <td>
                  <xsl:call-template name="object-link">
                    <xsl:with-param name="prefix" select="'tab'"/>
                    <xsl:with-param name="owner" select="$parent-owner"/>
                    <xsl:with-param name="name" select="references/table/@name | references/@table"/>
                    <xsl:with-param name="page-owner" select="$owner"/>
                  </xsl:call-template>
                  <xsl:if test="references/constraint/@name">
                    <span class="note"><xsl:value-of select="concat(' (', references/constraint/@name, ')')"/></span>
                  </xsl:if>
                </td>
                <td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="references/column"/></xsl:call-template></td>
                <td>
                  <xsl:choose>
                    <xsl:when test="@delete-action"><xsl:value-of select="@delete-action"/></xsl:when>
                    <xsl:otherwise>NO ACTION</xsl:otherwise>
                  </xsl:choose>
                </td>
                <td><xsl:call-template name="constraint-state"/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:variable name="referencing" select="$table/primary-key/referenced-by | $table/unique-key/referenced-by"/>
        <xsl:if test="$referencing">
          <h2>Referenced by</h2>
          <table class="list">
            <tr><th>Table</th><th>Foreign key</th><th>Columns</th><th>Referenced key</th></tr>
            <xsl:for-each select="$referencing">
              <tr>
                <td>
                  <xsl:call-template name="object-link">
                    <xsl:with-param name="prefix" select="'tab'"/>
                    <xsl:with-param name="owner">
                      <xsl:choose>
                        <xsl:when test="table/@owner"><xsl:value-of select="table/@owner"/></xsl:when>
                        <xsl:otherwise><xsl:value-of select="$owner"/></xsl:otherwise>
                      </xsl:choose>
                    </xsl:with-param>
                    <xsl:with-param name="name" select="table/@name"/>
                    <xsl:with-param name="page-owner" select="$owner"/>
                  </xsl:call-template>
                </td>
                <td><xsl:value-of select="constraint/@name"/></td>
                <td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="column"/></xsl:call-template></td>
                <td>
                  <xsl:value-of select="../@name"/>
                  <xsl:text> (</xsl:text>
                  <xsl:call-template name="column-names"><xsl:with-param name="columns" select="../column"/></xsl:call-template>
                  <xsl:text>)</xsl:text>
                </td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:if test="$table/check-constraint">
          <h2>Check constraints</h2>
          <table class="list">
            <tr><th>Name</th><th>Condition</th><th>Columns</th><th>State</th></tr>
            <xsl:for-each select="$table/check-constraint">
              <tr>
                <td><xsl:value-of select="@name"/></td>
                <td><code><xsl:value-of select="search-condition"/></code></td>
                <td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="column"/></xsl:call-template></td>
                <td><xsl:call-template name="constraint-state"/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:if test="$table/index">
          <h2>Indexes</h2>
          <table class="list">
            <tr><th>Name</th><th>Type</th><th>Unique</th><th>Columns</th><th>Tablespace</th></tr>
            <xsl:for-each select="$table/index">
              <tr>
                <td><xsl:value-of select="@name"/></td>
                <td>
                  <xsl:value-of select="@type"/>
                  <xsl:if test="@reversed = '1'"> REVERSE</xsl:if>
                  <xsl:if test="@partitioned = '1'">, partitioned</xsl:if>
                </td>
                <td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="@unique"/></xsl:call-template></td>
                <td>
                  <xsl:for-each select="column">
                    <xsl:if test="position() != 1"><xsl:text>, </xsl:text></xsl:if>
                    <xsl:choose>
                      <xsl:when test="expression"><code><xsl:value-of select="expression"/></code></xsl:when>
                      <xsl:otherwise>
                        <xsl:if test="@table"><xsl:value-of select="concat(@table, '.')"/></xsl:if>
                        <xsl:value-of select="@name"/>
                      </xsl:otherwise>
                    </xsl:choose>
                    <xsl:if test="@descending = '1'"> DESC</xsl:if>
                  </xsl:for-each>
                </td>
                <td><xsl:value-of select="segment-attributes/tablespace/@name"/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:variable name="triggers" select="page:triggers($owner, string($table/@name))"/>
        <xsl:if test="$triggers">
          <h2>Triggers</h2>
          <table class="list">
            <tr><th>Name</th><th>Type</th><th>Event</th><th>Status</th></tr>
            <xsl:for-each select="$triggers">
              <tr>
                <td>
                  <xsl:call-template name="object-link">
                    <xsl:with-param name="prefix" select="'trg'"/>
                    <xsl:with-param name="owner" select="@owner"/>
                    <xsl:with-param name="name" select="@name"/>
                    <xsl:with-param name="page-owner" select="$owner"/>
                  </xsl:call-template>
                </td>
                <td><xsl:value-of select="@type"/></td>
                <td><xsl:value-of select="@firing-events"/></td>
                <td>
                  <xsl:choose>
                    <xsl:when test="@enabled = '1'">Enabled</xsl:when>
                    <xsl:otherwise>Disabled</xsl:otherwise>
                  </xsl:choose>
                </td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <xsl:call-template name="grants"><xsl:with-param name="grants" select="$table/grant | $table/column/grant"/></xsl:call-template>
        <xsl:apply-templates select="$table" mode="storage"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- What kind of table it is and how it is organised. -->
  <xsl:template match="table" mode="general">
    <xsl:variable name="organization" select="organization/*[1] | *[local-name() = 'heap-table' or local-name() = 'index-organized-table'
        or local-name() = 'clustered-table' or local-name() = 'external-table' or local-name() = 'nested-table'
        or local-name() = 'global-temporary-table' or local-name() = 'temporary-table']"/>
    <table class="properties">
      <tr>
        <th>Type</th>
        <td>
          <xsl:choose>
            <xsl:when test="table-type/object">
              <xsl:text>Object table of </xsl:text>
              <xsl:if test="table-type/object/@type-owner"><xsl:value-of select="concat(table-type/object/@type-owner, '.')"/></xsl:if>
              <xsl:value-of select="table-type/object/@type-name"/>
            </xsl:when>
            <xsl:when test="table-type/xmltype">XMLType table</xsl:when>
            <xsl:otherwise>Relational</xsl:otherwise>
          </xsl:choose>
          <xsl:if test="table-scope/temporary">
            <xsl:text>, global temporary; rows </xsl:text>
            <xsl:choose>
              <xsl:when test="table-scope/temporary/@preserve-rows = '1'">preserved</xsl:when>
              <xsl:otherwise>deleted</xsl:otherwise>
            </xsl:choose>
            <xsl:text> on commit</xsl:text>
          </xsl:if>
        </td>
      </tr>
      <tr>
        <th>Organisation</th>
        <td>
          <xsl:for-each select="$organization[1]">
            <xsl:choose>
              <xsl:when test="local-name() = 'heap-table'">Heap</xsl:when>
              <xsl:when test="local-name() = 'index-organized-table'">Index-organised</xsl:when>
              <xsl:when test="local-name() = 'clustered-table'">
                <xsl:text>In cluster </xsl:text>
                <xsl:call-template name="object-link">
                  <xsl:with-param name="prefix" select="'clu'"/>
                  <xsl:with-param name="owner">
                    <xsl:choose>
                      <xsl:when test="@owner"><xsl:value-of select="@owner"/></xsl:when>
                      <xsl:otherwise><xsl:value-of select="/table/@owner"/></xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="name" select="@name"/>
                  <xsl:with-param name="page-owner" select="/table/@owner"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:when test="local-name() = 'external-table'">External</xsl:when>
              <xsl:when test="local-name() = 'nested-table'">Nested table</xsl:when>
              <xsl:otherwise>Temporary</xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
          <xsl:if test=".//table-partitioning">
            <xsl:value-of select="concat(', partitioned by ', .//table-partitioning/@type)"/>
          </xsl:if>
        </td>
      </tr>
      <xsl:call-template name="property">
        <xsl:with-param name="label" select="'Tablespace'"/>
        <xsl:with-param name="value" select="$organization[1]/segment-attributes/tablespace/@name"/>
      </xsl:call-template>
      <tr><th>Columns</th><td><xsl:value-of select="count(column)"/></td></tr>
    </table>
  </xsl:template>

  <xsl:template match="table" mode="columns">
    <h2>Columns</h2>
    <table class="list">
      <tr><th>#</th><th>Name</th><th>Data type</th><th>Nullable</th><th>Default</th><th>Key</th><th>Comment</th></tr>
      <xsl:for-each select="column">
        <xsl:variable name="name" select="string(@name)"/>
        <tr>
          <td class="number"><xsl:value-of select="position()"/></td>
          <td class="name"><xsl:value-of select="@name"/></td>
          <td><xsl:apply-templates select="sql-datatype | user-datatype" mode="datatype"/></td>
          <td>
            <xsl:choose>
              <xsl:when test="@mandatory = '1' or ../not-null[not(@enabled = '0')]/column[@name = $name]">No</xsl:when>
              <xsl:otherwise>Yes</xsl:otherwise>
            </xsl:choose>
          </td>
          <td><xsl:if test="data-default"><code><xsl:value-of select="data-default"/></code></xsl:if></td>
          <td>
            <xsl:variable name="keys">
              <xsl:if test="../primary-key/column[@name = $name]"> PK</xsl:if>
              <xsl:if test="../unique-key/column[@name = $name]"> UK</xsl:if>
              <xsl:if test="../foreign-key/column[@name = $name]"> FK</xsl:if>
            </xsl:variable>
            <xsl:value-of select="normalize-space($keys)"/>
          </td>
          <td><xsl:value-of select="comment"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="primary-key | unique-key" mode="keys">
    <h2>
      <xsl:choose>
        <xsl:when test="local-name() = 'primary-key'">Primary key</xsl:when>
        <xsl:otherwise>Unique key</xsl:otherwise>
      </xsl:choose>
    </h2>
    <table class="properties">
      <tr><th>Name</th><td><xsl:value-of select="@name"/></td></tr>
      <tr><th>Columns</th><td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="column"/></xsl:call-template></td></tr>
      <xsl:call-template name="property"><xsl:with-param name="label" select="'Index'"/><xsl:with-param name="value" select="supporting-index/@name"/></xsl:call-template>
      <tr><th>State</th><td><xsl:call-template name="constraint-state"/></td></tr>
    </table>
  </xsl:template>

  <!-- The organisation's settings, partitions and LOB storage, where the report holds them. -->
  <xsl:template match="table" mode="storage">
    <xsl:variable name="organization" select="(organization/* | heap-table | index-organized-table)[1]"/>
    <xsl:if test="$organization/@* or $organization/segment-attributes or $organization/*[local-name() != 'table-partitioning']">
      <h2>Organisation and storage</h2>
      <table class="properties">
        <xsl:for-each select="$organization/@*[local-name() != 'name' and local-name() != 'owner']">
          <xsl:call-template name="property">
            <xsl:with-param name="label" select="concat(translate(substring(local-name(), 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), translate(substring(local-name(), 2), '-', ' '))"/>
            <xsl:with-param name="value">
              <xsl:choose>
                <xsl:when test="local-name() = 'include-column'">
                  <xsl:variable name="position" select="number(.)"/>
                  <xsl:value-of select="/table/column[$position]/@name"/>
                </xsl:when>
                <xsl:when test=". = '0' or . = '1'"><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="."/></xsl:call-template></xsl:when>
                <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="segment-rows"><xsl:with-param name="segment" select="$organization/segment-attributes"/></xsl:call-template>
        <xsl:for-each select="$organization/iot-overflow">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Overflow segment'"/><xsl:with-param name="value" select="@segment-name"/></xsl:call-template>
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Overflow tablespace'"/><xsl:with-param name="value" select="segment-attributes/tablespace/@name"/></xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="property"><xsl:with-param name="label" select="'Access driver'"/><xsl:with-param name="value" select="$organization/@driver-type-name"/></xsl:call-template>
        <xsl:call-template name="property"><xsl:with-param name="label" select="'Access parameters'"/><xsl:with-param name="value" select="$organization/access-parameters"/></xsl:call-template>
        <xsl:for-each select="$organization/location">
          <xsl:call-template name="property"><xsl:with-param name="label" select="'Location'"/><xsl:with-param name="value" select="concat(@dir-name, ':', @spec)"/></xsl:call-template>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select=".//table-partitioning[1]">
      <h2>Partitioning</h2>
      <table class="properties">
        <tr><th>Method</th><td><xsl:value-of select="@type"/></td></tr>
        <tr><th>Key</th><td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="column"/></xsl:call-template></td></tr>
        <xsl:if test="table-subpartitioning">
          <tr><th>Subpartition key</th><td><xsl:call-template name="column-names"><xsl:with-param name="columns" select="table-subpartitioning/column"/></xsl:call-template></td></tr>
        </xsl:if>
      </table>
      <table class="list">
        <tr><th>Partition</th><th>High value</th><th>Tablespace</th><th>Subpartitions</th></tr>
        <xsl:for-each select="table-partition">
          <tr>
            <td><xsl:value-of select="@partition-name"/></td>
            <td><code><xsl:value-of select="high-value"/></code></td>
            <td><xsl:value-of select="segment-attributes/tablespace/@name"/></td>
            <td><xsl:if test="table-subpartition"><xsl:value-of select="count(table-subpartition)"/></xsl:if></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:for-each>
    <xsl:if test="lob-storage">
      <h2>LOB storage</h2>
      <table class="list">
        <tr><th>Column</th><th>Segment</th><th>Tablespace</th><th>Chunk</th><th>In row</th><th>Cache</th></tr>
        <xsl:for-each select="lob-storage">
          <tr>
            <td><xsl:value-of select="@column-name"/></td>
            <td><xsl:value-of select="@segment-name"/></td>
            <td><xsl:value-of select="(segment-attributes | index/segment-attributes)[1]/tablespace/@name"/></td>
            <td><xsl:value-of select="@chunk"/></td>
            <td><xsl:call-template name="yes-no"><xsl:with-param name="flag" select="@in-row"/><xsl:with-param name="default" select="'1'"/></xsl:call-template></td>
            <td><xsl:value-of select="@cache"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
