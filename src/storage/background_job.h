#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/resources.h"
#include "engine/scene/behaviour.h"
#include "storage/bytes.h"

namespace ember {

/// Work that runs on a pool thread and then hands a last step back to the main thread. Make jobs with
/// std::make_shared: a started job keeps itself alive until it has finished.
class BackgroundJob : public std::enable_shared_from_this<BackgroundJob> {
public:
    /// Gets nothing when the resource is missing.
    using BytesCallback = std::function<void(std::optional<Bytes>)>;

    virtual ~BackgroundJob() = default;

    void Start();
    static void StartJob(BackgroundJob& job) { job.Start(); }

    static int RunningCount();
    static bool IsIdle() { return RunningCount() == 0; }
    /// True before the start, too.
    static bool IsDone(const BackgroundJob& job);

    /// Reads a pack entry, or a built-in resource, and calls back on the main thread. A resource is handed over by a
    /// ResourceLoadBehaviour on a scene object of its own.
    static void ReadBytesAsync(std::string name, BytesCallback callback);
    static void LoadResourceAsync(engine::ResourceKind kind, std::string name, BytesCallback callback);
    /// How many LoadResourceAsync calls have not called back yet.
    static int PendingLoadCount();

protected:
    /// Runs on a pool thread, so it must not touch engine objects. It ends by posting a step that calls Finish. If it
    /// or that step throws, the error is reported and the job counts as finished.
    virtual void DoWork();

    /// Has the main thread run the step in its next frame.
    void Post(std::function<void()> step);
    void Finish();

private:
    friend class ResourceLoadBehaviour;
    static void CountDeliveredLoad();
};

/// Watches a built-in resource being read on a pool thread, and in the first update after the read calls back with
/// what it found and ends its scene object.
class ResourceLoadBehaviour final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "ResourceLoad";

    /// Starts the read.
    void Init(engine::ResourceKind kind, std::string name, BackgroundJob::BytesCallback callback);

    void Update() override;

private:
    BackgroundJob::BytesCallback _callback;
    std::future<std::optional<Bytes>> _request;
};

}  // namespace ember
