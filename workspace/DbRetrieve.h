// Captures schema definitions from a live database into a new model under the progress dialog.
#pragma once

#include "foundation/HelpContext.h"
#include "foundation/sql/Identifier.h"
#include "workspace/CaptureWorker.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace orvo::ora {
class OraSession;
}
namespace orvo::schema {
class DbCapture;
}

namespace orvo {

class TApplicationSettings;

class DbRetrieve : public CaptureWorker {
    Q_OBJECT
public:
    /// Makes the capture for the session with the SchemaCapture settings; throws what the capture throws
    /// (a session without connection).
    DbRetrieve(ora::OraSession* session, const TApplicationSettings& settings, std::wostream* log);
    ~DbRetrieve() override;

    /// Throws std::invalid_argument for a name the capture refuses.
    void SetSchemas(const sql::IdentifierSet& schemas);
    void SetCaptureOptions(std::uint32_t options);
    std::unique_ptr<schema::Database> ReleaseDatabase() override;
    schema::DbCapture* GetCapture() const { return capture_.get(); }

    /// The capture's progress callback; the context is the worker. False stops the capture.
    static bool captureProgress(void* context, int percent, const wchar_t* text);
    /// The capture's question callback: 0 terminate, 1 continue or ignore, 2 ignore this and further errors.
    static int captureErrorPrompt(void* context, const wchar_t* message, bool warning, int mode,
                                  HelpContext helpContext);

protected:
    ProgressResult Run() override;
    /// The capture run itself, in the capture's numbering: 0 done, 1 cancelled, else failed.
    virtual int CaptureSchemas();

private:
    std::unique_ptr<schema::DbCapture> capture_;
};

} // namespace orvo
