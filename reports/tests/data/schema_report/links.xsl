<?xml version="1.0" encoding="UTF-8"?>
<!-- Lists the page link of every table entry of a summary, as the page functions give them. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:page="urn:orvo:schema-report:pages" exclude-result-prefixes="page">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes"/>
  <xsl:template match="/">
    <links><xsl:for-each select="//table"><a href="{page:object('tab', ancestor::schema/@name, @name)}"/></xsl:for-each></links>
  </xsl:template>
</xsl:stylesheet>
