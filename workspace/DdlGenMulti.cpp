/*
 * Writes a DDL archive on a worker thread. Run hands the model, the content mask and the root
 * folder to a DdlMulti, which reports percentages back through ArchiveProgress. Exceptions end in
 * Run, which turns them into a failed result, with a message except for a thrown int. The model is
 * held by reference, so it must stay alive until the thread has ended.
 */
#include "workspace/DdlGenMulti.h"

#include "app/UiException.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/PathText.h"
#include "workspace/DdlMulti.h"

#include <QString>

#include <filesystem>
#include <ios>

namespace orvo {

DdlGenMulti::DdlGenMulti(const schema::Database& database, std::wstring rootFolder, const schema::DdlOptions& options,
                         schema::DdlContentMask mask)
    : database_(database), rootFolder_(std::move(rootFolder)), options_(options), mask_(mask)
{
}

DdlGenMulti::~DdlGenMulti()
{
    // Run uses members of this class, and they are destroyed before the base class destructor
    // starts, so the wait has to be here.
    wait();
}

bool DdlGenMulti::ArchiveProgress(void* worker, unsigned percent)
{
    if (worker == nullptr)
        return false;
    return static_cast<DdlGenMulti*>(worker)->SetProgress(percent);
}

ProgressResult DdlGenMulti::ShowError(const std::wstring& text, HelpContext helpContext)
{
    MessageBox(text, MessageType::Error, mbOK | mbHelp, helpContext);
    return prFailed;
}

ProgressResult DdlGenMulti::Run()
{
    SetProgress(0, L"Generating DDL ...");
    try {
        DdlMulti writer;
        // Builds new options from the two styles alone, so nothing else in options_ reaches the
        // writer.
        writer.setDdlOptions(schema::DdlOptions(options_.identifierStyle, options_.keywordStyle));
        writer.setProgressCallback(&ArchiveProgress, this);
        writer.writeArchive(database_, mask_, util::toPath(rootFolder_));
        return prSucceeded;
    } catch (int) {
        return prFailed;
    } catch (const std::ios_base::failure&) {
        // Must stand before the std::exception handler, which is its base class and would catch
        // stream failures first.
        return ShowError(L"Error creating DDL files in \"" + rootFolder_ + L"\"", kHelpFileCreate);
    } catch (const UiException& error) {
        return ShowError(L"Error creating DDL files:\n" + error.message(), kHelpUiException);
    } catch (const std::exception& error) {
        return ShowError(L"Error creating DDL files:\n" + QString::fromUtf8(error.what()).toStdWString(),
                         kHelpStdException);
    } catch (...) {
        return ShowError(L"Unknown exception raised while creating DDL files.", kHelpUnknown);
    }
}

} // namespace orvo
