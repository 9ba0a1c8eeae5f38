// A worker that captures a model from a session; the capture callback takes the model out of it.
#pragma once

#include "app/ProgressThread.h"

#include <memory>

namespace orvo::schema {
class Database;
}

namespace orvo {

class CaptureWorker : public ProgressThread {
public:
    /// The captured model, null when none; the worker keeps nothing.
    virtual std::unique_ptr<schema::Database> ReleaseDatabase() = 0;
};

} // namespace orvo
