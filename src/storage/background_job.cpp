/*
 * Runs reads away from the main thread and delivers their results on it, in two ways. A
 * BackgroundJob does its work on a pool thread, posts a last step to the main thread and stands in
 * a locked list until Finish takes it out. A built-in resource is read by a pool function as well,
 * but a behaviour on its own scene object polls a future for the result. The two are counted
 * separately, so RunningCount does not include resource loads.
 */
#include "storage/background_job.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "engine/platform/thread_pool.h"
#include "engine/scene/scene_object.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// The list shares ownership of its jobs, which keeps a started job alive even if its maker drops
// it. The mutex is needed because Start may be called on any thread.
struct RunningJobs {
    std::mutex mutex;
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
};

RunningJobs& Running() {
    static RunningJobs running;
    return running;
}

// Has no lock: it goes down in a behaviour's Update, so LoadResourceAsync and PendingLoadCount
// belong on the main thread, too.
int pendingLoads = 0;

class ReadBytesJob final : public BackgroundJob {
public:
    using Read = std::function<std::optional<Bytes>()>;

    ReadBytesJob(Read read, BytesCallback callback) : _read(std::move(read)), _callback(std::move(callback)) {}

private:
    void DoWork() override {
        _bytes = _read();
        // The bytes are stored before the step is posted, so the two threads do not use them at
        // once. Capturing `this` is enough, because Post holds a shared pointer to the job.
        Post([this] {
            // What the callback holds must end on the main thread, whichever thread drops the job.
            if (const BytesCallback callback = std::exchange(_callback, nullptr)) {
                callback(std::move(_bytes));
            }
            // Comes after the callback, so the job still counts as running while the callback
            // runs. If that throws, Post calls Finish instead.
            Finish();
        });
    }

    Read _read;
    BytesCallback _callback;
    std::optional<Bytes> _bytes;
};

}  // namespace

void BackgroundJob::Start() {
    // Throws std::bad_weak_ptr if no shared pointer owns the job.
    const std::shared_ptr<BackgroundJob> self = shared_from_this();
    {
        const std::scoped_lock lock(Running().mutex);
        // The job must be listed before the pool gets it. Otherwise a quick job could finish
        // first, and would then be listed with nothing left to remove it.
        Running().jobs.push_back(self);
    }
    engine::ThreadPool::Shared().Run([self] {
        try {
            self->DoWork();
        } catch (...) {
            // The qualified name skips the override and posts a bare Finish, so a job whose work
            // failed does not stay listed.
            self->BackgroundJob::DoWork();
            throw;
        }
    });
}

void BackgroundJob::DoWork() {
    Post([this] { Finish(); });
}

void BackgroundJob::Post(std::function<void()> step) {
    engine::ThreadPool::Shared().Post([self = shared_from_this(), step = std::move(step)] {
        try {
            step();
        } catch (...) {
            self->Finish();
            throw;
        }
    });
}

void BackgroundJob::Finish() {
    const std::scoped_lock lock(Running().mutex);
    // Removing a job that is no longer listed does nothing, so a second Finish does no harm, as
    // when DoWork throws after posting its step.
    std::erase(Running().jobs, shared_from_this());
}

int BackgroundJob::RunningCount() {
    const std::scoped_lock lock(Running().mutex);
    return static_cast<int>(Running().jobs.size());
}

bool BackgroundJob::IsDone(const BackgroundJob& job) {
    const std::scoped_lock lock(Running().mutex);
    return std::ranges::none_of(Running().jobs, [&job](const auto& running) { return running.get() == &job; });
}

void BackgroundJob::ReadBytesAsync(std::string name, BytesCallback callback) {
    const auto read = [name = std::move(name)] { return FileUtil::ReadBytes(name); };
    std::make_shared<ReadBytesJob>(read, std::move(callback))->Start();
}

void BackgroundJob::LoadResourceAsync(engine::ResourceKind kind, std::string name, BytesCallback callback) {
    const engine::Handle<ResourceLoadBehaviour> load =
        engine::SceneObject::Create(ResourceLoadBehaviour::kObjectName)->AddComponent<ResourceLoadBehaviour>();
    ++pendingLoads;
    load->Init(kind, std::move(name), std::move(callback));
}

int BackgroundJob::PendingLoadCount() {
    return pendingLoads;
}

void BackgroundJob::CountDeliveredLoad() {
    --pendingLoads;
}

void ResourceLoadBehaviour::Init(engine::ResourceKind kind, std::string name, BackgroundJob::BytesCallback callback) {
    _callback = std::move(callback);
    // The pool function shares ownership of the promise, so the read can still deliver its result
    // if this behaviour is gone by then.
    auto request = std::make_shared<std::promise<std::optional<Bytes>>>();
    _request = request->get_future();
    engine::ThreadPool::Shared().Run([request, kind, name = std::move(name)] {
        try {
            request->set_value(engine::ReadResource(kind, name));
        } catch (...) {
            // The error travels through the future and is thrown again by get() in Update.
            request->set_exception(std::current_exception());
        }
    });
}

void ResourceLoadBehaviour::Update() {
    // Waiting for zero seconds only asks, so the frame is not held up. The future is not valid
    // before Init, nor after get(), so a result is not delivered twice.
    if (!_request.valid() || _request.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // A read or a callback that throws is reported by the frame, and the load still ends.
    const BackgroundJob::BytesCallback callback = std::exchange(_callback, nullptr);
    // Runs on both ways out, and after the callback, which therefore still sees its own load in
    // PendingLoadCount.
    const auto end = [this] {
        BackgroundJob::CountDeliveredLoad();
        FileUtil::Destroy(GetSceneObject());
    };
    try {
        std::optional<Bytes> bytes = _request.get();
        if (callback) {
            callback(std::move(bytes));
        }
    } catch (...) {
        end();
        throw;
    }
    end();
}

}  // namespace ember
