<?xml version="1.0" encoding="UTF-8"?>
<!-- The settings of one report, filled in by the program when it unpacks the stylesheets. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The folder of the state images, ending with "/", or empty for the report's own folder. -->
  <xsl:variable name="images-dir-text">%ImagesDir%</xsl:variable>
  <xsl:variable name="images-dir" select="string($images-dir-text)"/>
</xsl:stylesheet>
