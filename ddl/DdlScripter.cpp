// The script frame: generator set-up, header, footer, CONNECT blocks, progress and the output filter that
// keeps the model's "&" characters literal while substitution is on.
#include "ddl/DdlScripter.h"

#include "dbi/Timestamp.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGen_Oracle.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlScriptOutput.h"
#include "foundation/sql/IdentifierText.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace orvo::schema {

namespace {

/// A description value on one REMARK line: control characters would start a line of their own, while
/// substitution is on an "&" is escaped like every other one of the model, and a value ending in "-" is
/// quoted, since SQL*Plus would continue the REMARK onto the next line.
std::wstring remarkValue(const std::wstring& text, bool escapeAmpersands)
{
    std::wstring result;
    for (wchar_t ch : text) {
        if (util::isCntrl(ch))
            result += L' ';
        else if (ch == L'&' && escapeAmpersands)
            result += L"\\&";
        else
            result += ch;
    }
    // Trailing blanks are skipped in the search, so "draft - " counts as ending in a hyphen too;
    // the quotes go around the whole value, blanks included.
    const std::size_t last = result.find_last_not_of(L' ');
    if (last != std::wstring::npos && result[last] == L'-')
        result = L'"' + result + L'"';
    return result;
}

} // namespace

std::wstring shownSchemaName(const std::wstring& name)
{
    return sql::shownName(name);
}

namespace {

std::wstring timestampText(const dbi::Timestamp& timestamp)
{
    // A stream of its own keeps the script stream's format flags and width out of the timestamp.
    std::wostringstream text;
    text << timestamp;
    return text.str();
}

} // namespace

// The header REMARK and the logged notice both take their wording from here, so they name the same
// kinds.
const wchar_t* DdlScripter::leftOutKinds()
{
    // What the dialect-neutral generators cannot write.
    return L"tables, indexes, primary and unique keys, clusters, materialized views, database links, synonyms, "
           L"directories and libraries";
}

DdlScripter::DdlScripter(const DdlOptions& options, DdlContentMask mask, const std::wstring& ownershipTemplate,
                         const IdentMap* schemaMap)
    : options_(options), mask_(mask), ownershipTemplate_(ownershipTemplate), schemaMap_(schemaMap),
      clock_(&dbi::Timestamp::now)
{
}

DdlScripter::~DdlScripter() = default;

void DdlScripter::setProgressCallback(ProgressFunction function, void* context)
{
    progressFunction_ = function;
    progressContext_ = context;
}

void DdlScripter::setClock(Clock clock)
{
    // An empty clock restores the system time, so writeHeader can call clock_ without a check.
    clock_ = clock ? std::move(clock) : Clock(&dbi::Timestamp::now);
}

void DdlScripter::setLogStream(std::wostream* log)
{
    // Kept as well as passed on, because setTarget hands the stored stream to each primary
    // generator it creates later.
    log_ = log;
    if (primaryGenerator_)
        primaryGenerator_->setLogStream(log);
    if (secondaryGenerator_)
        secondaryGenerator_->setLogStream(log);
}

void DdlScripter::setTarget(const std::wstring& serverType, const std::wstring& serverVersion)
{
    // An empty type leaves the present generators as they are; requireGenerator relies on this and
    // throws when there is still none.
    if (serverType.empty())
        return;
    // Both old generators go before the new one is created, so if creation throws, the scripter
    // has none rather than one for the previous target.
    secondaryGenerator_.reset();
    primaryGenerator_.reset();
    primaryGenerator_.reset(DdlGenerator::create(options_, serverType, serverVersion, schemaMap_));
    SchemaPrefixMode prefixMode = SchemaPrefixMode::OtherSchemas;
    if (!ownershipTemplate_.empty()) {
        primaryGenerator_->setSchemaPrefixTemplate(generatorTemplate());
        prefixMode = SchemaPrefixMode::TemplateOtherSchemas;
    }
    primaryGenerator_->setSchemaPrefixMode(prefixMode);
    primaryGenerator_->setLogStream(log_);
}

// Each "&" of the ownership template becomes the live token, which the output filter turns back
// into a plain "&"; written as it stands, it would be escaped like an "&" from the model.
std::wstring DdlScripter::generatorTemplate() const
{
    std::wstring result;
    for (wchar_t ch : ownershipTemplate_) {
        if (ch == L'&')
            result += DdlScriptOutput::liveAmpersand();
        else
            result += ch;
    }
    return result;
}

void DdlScripter::requireGenerator(const Database& database)
{
    // The model's own server type is only the default: a target set earlier stays in force.
    if (!primaryGenerator_)
        setTarget(database.getServerType(), database.getServerVersion());
    if (!primaryGenerator_)
        throw std::runtime_error("DdlScripter: no target server type for the script (the model names none)");
}

void DdlScripter::logTargetNotice()
{
    if (dynamic_cast<const DdlGen_Oracle*>(primaryGenerator_.get()) != nullptr)
        return;
    if (auto* base = dynamic_cast<DdlGen_Base*>(primaryGenerator_.get()))
        base->logWarning(L"The target " + base->getServerName() + L" leaves out " + leftOutKinds() +
                         L": the script is not complete.");
}

bool isConnectableSchemaName(const sql::Identifier& name)
{
    // SQL*Plus reads a CONNECT user name up to "/", "@" or a blank and folds it to upper case, and it
    // substitutes in it: only a plain upper-case name connects to the schema it names and nothing else.
    const std::wstring_view text(name.begin(), name.size());
    // The first character must be a letter, which also rules out the empty name. "APP_1" passes;
    // "1APP", "_APP", "App" and "MY APP" do not.
    if (text.empty() || text[0] < L'A' || text[0] > L'Z')
        return false;
    return std::all_of(text.begin(), text.end(), [](wchar_t ch) {
        return (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_' || ch == L'$' || ch == L'#';
    });
}

// Tells whether the script is meant to cover the schema, before its name is judged; a null
// selection admits every core schema but PUBLIC.
bool DdlScripter::isVisitable(const Schema& schema, const sql::IdentifierSet* selection) const
{
    if (schema.getType() != Schema::kCore || schema.getName() == sql::PUBLIC())
        return false;
    return selection == nullptr || selection->count(schema.getName()) != 0;
}

bool DdlScripter::isVisited(const Schema& schema, const sql::IdentifierSet* selection) const
{
    if (!isVisitable(schema, selection))
        return false;
    // The name matters only when schemas are switched, since only then does it have to stand in a
    // CONNECT line.
    return (mask_ & DdlContentSwitchSchema) == 0 || isConnectableSchemaName(schema.getName());
}

void DdlScripter::writeLeftOutSchemas(std::wostream& out, const Database& database, const sql::IdentifierSet* selection)
{
    auto* base = dynamic_cast<DdlGen_Base*>(primaryGenerator_.get());
    for (const auto& [name, schema] : database.getSchemas()) {
        // What remains is wanted but not visited, and the name is the only test that separates the
        // two, so the warning can state it as the reason.
        if (base == nullptr || !isVisitable(*schema, selection) || isVisited(*schema, selection))
            continue;
        base->writeWarning(out, L"Schema \"" + shownSchemaName(name.toString()) +
                                    L"\" left out: its name cannot be written in a CONNECT line.");
    }
}

// Calls back only when the whole percentage changes: with a total of 300, going from 2 to 3
// reports 1, and going on to 4 reports nothing. A total of zero stays at 0 percent and so never
// reports. Weight is counted only while a callback is set.
void DdlScripter::advanceProgress(std::uint64_t weight)
{
    if (progressFunction_ == nullptr)
        return;
    const auto percent = [this](std::uint64_t done) -> unsigned {
        if (totalWeight_ == 0)
            return 0;
        return static_cast<unsigned>(std::min<std::uint64_t>(done * 100 / totalWeight_, 100));
    };
    const unsigned before = percent(doneWeight_);
    doneWeight_ += weight;
    const unsigned after = percent(doneWeight_);
    if (after != before)
        progressFunction_(progressContext_, after);
}

// Needs the primary generator, so requireGenerator or a successful setTarget must come first.
// Every model or version text passes through remarkText, since a line break in it would end the
// REMARK and leave the rest to run as a command.
void DdlScripter::writeHeader(std::wostream& out, const Database& database)
{
    const auto remarkText = [this](const std::wstring& text) { return remarkValue(text, escapesAmpersands()); };
    out << L"REMARK\n";
    out << L"REMARK  " << remarkText(version_.productName) << L" (" << remarkText(version_.internalName) << L")\n";
    out << L"REMARK  " << remarkText(version_.comments) << L'\n';
    out << L"REMARK\n";
    out << L"REMARK  DDL generated by " << remarkText(version_.internalName) << L' ' << remarkText(version_.fileVersion)
        << L" on " << remarkText(timestampText(clock_())) << L".\n";
    out << L"REMARK\n";
    out << L"REMARK  Target compatibility is " << primaryGenerator_->getServerName() << L".\n";
    if (dynamic_cast<const DdlGen_Oracle*>(primaryGenerator_.get()) == nullptr) {
        out << L"REMARK\n";
        out << L"REMARK  This target leaves out " << leftOutKinds() << L": the script is not complete.\n";
    }
    out << L"REMARK\n";
    out << L"REMARK  Schema meta-data sourced from:\n";
    out << L"REMARK\n";
    const auto line = [&out, &remarkText](const wchar_t* label, const std::wstring& value) {
        if (!value.empty())
            out << label << remarkText(value) << L'\n';
    };
    line(L"REMARK      Archive Name: ", database.getArchiveName());
    line(L"REMARK     Database Name: ", database.getDatabaseName());
    line(L"REMARK       Server Type: ", database.getServerType());
    line(L"REMARK           Version: ", database.getServerVersion());
    if (!database.getUserName().empty()) {
        std::wstring session = database.getUserName();
        if (!database.getServiceName().empty())
            session += L"@" + database.getServiceName();
        line(L"REMARK           Session: ", session);
    }
    if (!database.getArchiveTimestamp().isNull())
        line(L"REMARK         Timestamp: ", timestampText(database.getArchiveTimestamp()));
    out << L"REMARK\n\n\n";
    out << L"SET escape \\\n";
    // While substitution stays on, "\&" keeps the model's ampersands literal.
    out << (escapesAmpersands() ? L"SET escape ON\n" : L"SET escape OFF\n");
    // The character is named first and the ON or OFF line follows, so that line decides the final
    // state.
    out << L"SET define '&'\n";
    out << (escapesAmpersands() ? L"SET define ON\n" : L"SET define OFF\n");
    // The period ends a variable name and is swallowed: in "&&APP_UID./" the variable is APP_UID
    // and the slash follows its value directly. The CONNECT blocks depend on this.
    out << L"SET concat .\n";
    out << L"SET concat ON\n";
    // Without this SQL*Plus would end a statement at a blank line inside it.
    out << L"SET sqlblanklines ON\n";
    out << L'\n';
}

void DdlScripter::writeFooter(std::wostream& out)
{
    out << L"\nREMARK  #### END OF GENERATED DDL ####\n";
}

// Has the SchemaSwitchCallback signature; the context must be a DdlScripter or null. Null gives
// the last form below, with the plain user name. The name is checked before anything is written,
// so a refused schema leaves no partial block in the script.
void writeScriptConnect(std::wostream& out, const sql::Identifier& schema, void* context)
{
    DdlGen_Base::requireSafeName("writeScriptConnect", schema);
    if (!isConnectableSchemaName(schema))
        throw std::invalid_argument("writeScriptConnect(): refused the schema \"" +
                                    transcode::toUtf8Lenient(schema.toString()) +
                                    "\", whose name SQL*Plus would not take as it stands in a CONNECT line.");
    const auto* scripter = static_cast<const DdlScripter*>(context);
    const std::wstring& name = schema.toString();
    if (scripter != nullptr && scripter->escapesAmpersands()) {
        // Substitution is on for the whole script: the block must leave it on, and its "&" are live.
        const std::wstring amp = DdlScriptOutput::liveAmpersand();
        // For schema APP with substitution in use the script finally reads "CONNECT
        // &&APP_UID./&&APP_PWD.&&AT_DSN.". The tokens only become "&" in the filter, so out must
        // be the filtered stream. The double "&&" makes SQL*Plus keep a value once entered, so
        // AT_DSN is asked for once, not at each CONNECT.
        out << L'\n' << L"CONNECT ";
        if (scripter->getUseSubstitution())
            out << amp << amp << name << L"_UID.";
        else
            out << name;
        out << L'/' << amp << amp << name << L"_PWD." << amp << amp << L"AT_DSN.\n\n";
        return;
    }
    if (scripter != nullptr && scripter->getUseSubstitution()) {
        out << L"\nCONNECT &&" << name << L"_UID./&&" << name << L"_PWD.&&AT_DSN.\n\n";
        return;
    }
    // Substitution is on just for this line, which needs the password and AT_DSN; it goes off
    // again so that an "&" in the statements after it stays literal.
    out << L"\nSET define ON\nCONNECT " << name << L"/&&" << name << L"_PWD.&&AT_DSN.\nSET define OFF\n\n";
}

void writeDatabaseLinks(const SchemaDatabaseLinkCntr& links, std::wostream& out, DdlGenerator& generator,
                        DdlContentMask mask, SchemaSwitchCallback callback, void* context)
{
    // Mask and schema switch are left to the pass for each link, so an owner's links can follow
    // one another after a single CONNECT.
    for (const auto& [name, link] : links)
        writeDatabaseLinkDdl(out, generator, *link, mask, callback, context);
}

} // namespace orvo::schema
