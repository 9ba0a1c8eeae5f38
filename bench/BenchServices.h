// What the benchmarks' windows are given: messages answered OK at once, no file dialogs, and the compare
// options of the delta view's benchmarks.
#pragma once

#include "app/FileDialogService.h"
#include "app/MessageService.h"

#include <string>

namespace orvo::bench {

class SilentMessages : public orvo::MessageService {
public:
    orvo::MessageButton show(orvo::MessageType, const std::wstring&, unsigned, orvo::HelpContext) override
    {
        return orvo::mbOK;
    }
};

class NoFileDialogs : public orvo::FileDialogService {
public:
    bool chooseOpenFile(const orvo::FileDialogRequest&, std::wstring&) override { return false; }
    bool chooseSaveFile(const orvo::FileDialogRequest&, std::wstring&) override { return false; }
    bool chooseFolder(const orvo::FileDialogRequest&, std::wstring&) override { return false; }
};

/// Tables with their columns, constraints and indexes; the rest of the kinds off.
inline constexpr char kTableCompareOptions[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<compare-options sync-compatible="0" version="2.3" >
  <tables include="1" comments="1" name="1" column-order="1" primary-key-columns="1" >
    <columns include="1" name="1" data-type="1" default-value="1" />
    <constraints>
      <not-null-constraints include="1" name="1" />
      <check-constraints include="2" name="1" columns="1" search-condition="1" />
      <unique-keys include="2" name="1" columns="1" constraint-type="1" />
    </constraints>
  </tables>
  <indexes table-indexes="ALL" name="1" index-type="1" index-columns="1" uniqueness="1" />
  <code-compare-exact />
</compare-options>
)";

} // namespace orvo::bench
