/*
 * Runs the schema report on a worker and turns each way it can end into a progress result. Run
 * hands the stored folders, flags and pointers to a CreateSchemaReport, which calls back through
 * the static ReportProgress with the worker as its context. When generate returns, ShowSkipped
 * warns about objects left out. When something is thrown, a handler in Run picks the text and help
 * topic, and ShowError shows them.
 */
#include "reports/CreateSchemaReportThread.h"

#include "app/UiException.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/LenientUtf8.h"
#include "reports/CreateSchemaReport.h"

#include <ios>
#include <stdexcept>
#include <utility>

namespace orvo {

CreateSchemaReportThread::CreateSchemaReportThread(const schema::Database* database, std::wstring outputFolder,
                                                   std::wstring stylesheetFolder, std::wstring imageDestination,
                                                   std::wstring imageSource, std::wstring resourceSource,
                                                   bool includeDdl, schema::DdlContentMask ddlMask,
                                                   const schema::DdlOptions* ddlOptions)
    : database_(database), outputFolder_(std::move(outputFolder)), stylesheetFolder_(std::move(stylesheetFolder)),
      imageDestination_(std::move(imageDestination)), imageSource_(std::move(imageSource)),
      resourceSource_(std::move(resourceSource)), includeDdl_(includeDdl), ddlMask_(ddlMask), ddlOptions_(ddlOptions)
{
}

bool CreateSchemaReportThread::ReportProgress(void* context, unsigned percent)
{
    if (context == nullptr)
        return false;
    return static_cast<CreateSchemaReportThread*>(context)->SetProgress(percent);
}

ProgressResult CreateSchemaReportThread::Run()
{
    try {
        SetProgress(0, outputFolder_);
        // The check sits inside the try, so a null pointer ends as a message from the
        // std::exception handler below and is never dereferenced.
        if (database_ == nullptr || ddlOptions_ == nullptr)
            throw std::logic_error("The schema report has no database or no DDL options");
        CreateSchemaReport report;
        report.setProgressCallback(&ReportProgress, this);
        report.generate(outputFolder_, stylesheetFolder_, imageDestination_, imageSource_, resourceSource_, *database_,
                        includeDdl_, ddlMask_, *ddlOptions_);
        // Left-out objects do not fail the run: after the warning the result is still prSucceeded.
        ShowSkipped(report.getSkippedObjects());
        return prSucceeded;
    } catch (int) {
        // A thrown int ends the run without a message box, unlike the handlers below.
        return prFailed;
    } catch (const std::ios_base::failure&) {
        // Caught ahead of std::exception, from which std::ios_base::failure derives; in the other
        // order this text and help topic would never be used.
        return ShowError(L"Error creating HTML files in \"" + outputFolder_ + L"\"", kHelpFileCreate);
    } catch (const UiException& error) {
        return ShowError(L"Error creating HTML files:\n" + error.message(), kHelpUiException);
    } catch (const std::exception& error) {
        return ShowError(L"Error creating HTML files:\n" + transcode::fromUtf8Lenient(error.what()), kHelpStdException);
    } catch (...) {
        return ShowError(L"Unknown exception raised while creating HTML files.", kHelpUnknown);
    }
}

void CreateSchemaReportThread::ShowSkipped(const std::vector<std::wstring>& skipped)
{
    if (skipped.empty())
        return;
    // Keeps the box short: 12 skipped objects give ten names and "... and 2 more.", exactly ten
    // give no closing line.
    constexpr std::size_t kShown = 10;
    std::wstring text = L"These objects could not be written and were left out of the report:\n";
    for (std::size_t index = 0; index < skipped.size() && index < kShown; ++index)
        text += L"\n" + skipped[index];
    if (skipped.size() > kShown)
        text += L"\n... and " + std::to_wstring(skipped.size() - kShown) + L" more.";
    MessageBox(text, MessageType::Warning, mbOK, HelpContext());
}

ProgressResult CreateSchemaReportThread::ShowError(const std::wstring& text, HelpContext helpContext)
{
    MessageBox(text, MessageType::Error, mbOK | mbHelp, helpContext);
    return prFailed;
}

} // namespace orvo
