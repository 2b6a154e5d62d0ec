// The scene models' objects.

#include "script/scene/scene_caches.h"

#include <fmt/format.h>

#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

// Creates scene model objects on first request and keeps them in the three caches of
// TextStyleTables, one for each getter. The getters check the index, look up the model's name and
// pass both to Cached, which fills the entry or returns the one already there. The two release
// functions work on entries that the caller hands in, and leave them empty so that they can be
// filled again.
constexpr float kFirstSetScale = 2.25F;

template <std::size_t N>
DisplayObject& Cached(std::array<std::unique_ptr<DisplayObject>, N>& cache, int index, std::string_view name, int queue,
                      float scale) {
    if (index < 0 || index >= static_cast<int>(N)) {
        throw ScriptError(fmt::format("there is no scene model {}", index));
    }
    auto& entry = cache[static_cast<std::size_t>(index)];
    // The entry is filled before the load is tried, so a model that fails to load is tried once
    // and later calls return the same object, without queue or scale set.
    if (!entry) {
        entry = std::make_unique<DisplayObject>();
        if (entry->CreateModel(SceneModelPath(name))) {
            entry->SetRenderQueue(queue);
            entry->SetScale(scale, scale);
        }
    }
    return *entry;
}

}  // namespace

std::string SceneModelPath(std::string_view name) {
    return fmt::format("{}{}{}", TextStyleTables::kModelPrefix, name, TextStyleTables::kModelSuffix);
}

DisplayObject& GetCachedAnimation(int index) {
    // Checked before the call below, because its arguments look up the name and order by this
    // index before Cached can test it.
    if (index < 0 || index >= TextStyleTables::kModelCountA) {
        throw ScriptError(fmt::format("there is no scene model {}", index));
    }
    return Cached(TextStyleTables::ModelCacheA, index, TextStyleTables::ModelNameA(index),
                  TextStyleTables::ModelOrderA(index), kFirstSetScale);
}

DisplayObject& GetCachedAnimationAlt(int index) {
    if (index < 0 || index >= TextStyleTables::kModelCountB) {
        throw ScriptError(fmt::format("there is no scene model {}", index));
    }
    return Cached(TextStyleTables::ModelCacheB, index, TextStyleTables::ModelNameB(index), stage_queues::kEffect, 1);
}

DisplayObject& GetCachedAnimationThird(int index) {
    if (index < 0 || index >= TextStyleTables::kModelCountC) {
        throw ScriptError(fmt::format("there is no scene model {}", index));
    }
    return Cached(TextStyleTables::ModelCacheC, index, TextStyleTables::ModelNameC(index), stage_queues::kEffect, 1);
}

void EnsureCachedAnimation(int cache, int index) {
    // The getters are called only for their side effect of filling the entry; an index out of
    // range still throws, unlike an unknown cache.
    switch (cache) {
        case 0:
            GetCachedAnimation(index);
            break;
        case 1:
            GetCachedAnimationAlt(index);
            break;
        case 2:
            GetCachedAnimationThird(index);
            break;
        default:
            break;
    }
}

void ReleaseDisplayObjects(std::span<std::unique_ptr<DisplayObject>> objects) {
    for (auto& entry : objects) {
        if (entry) {
            if (entry->HasModel()) {
                entry->SetVisible(false);
                entry->Release();
            }
            entry.reset();
        }
    }
}

bool ReleaseWhenPlayed(std::unique_ptr<DisplayObject>& entry) {
    if (entry && entry->HasModel()) {
        // Still playing: the entry is left alone, and the caller asks again later.
        if (!entry->IsAnimationDone()) {
            return false;
        }
        entry->SetVisible(false);
        entry->Release();
    }
    entry.reset();
    return true;
}

}  // namespace ember
