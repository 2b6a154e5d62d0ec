/*
 * Ties a music to the audio streams of its bank, and lets a music on an ordinary bank pass through
 * the same calls with nothing to load. TryLoad is meant to be called repeatedly: it reads the
 * record once the bank is ready, then asks for a stream for each layer of the current section.
 * CanPlay and the filled checks tell when those rings are full enough to sound. The bank is
 * shared, so a music that is not its active sound has to wait, and ReleaseStreams empties the
 * streams only for the music that holds them.
 */
#include <algorithm>

#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/music/music.h"

// A music on a streaming bank learns its record once the bank's head is in, and sounds a section only once a stream
// holds each of its layers' materials with a full ring.

namespace QARN::Sd::Vesk {

Driver::StreamingBank* Music::StreamingParent() const {
    Driver::Bank* bank = GetParentBank();
    return bank != nullptr && bank->IsStreaming() ? static_cast<Driver::StreamingBank*>(bank) : nullptr;
}

// ZOHT_OK covers both loaded and still waiting, so a caller has to ask CanPlay before it starts
// the music. Only a refusal or kRecordTooOld means that trying again is pointless.
ZohtStatus Music::TryLoad() {
    Driver::StreamingBank* bank = StreamingParent();
    if (bank == nullptr) {
        return HasRecord() ? ZOHT_OK : ZOHT_REFUSED;
    }
    // A head that could not be read never becomes ready.
    if (bank->GetLoadState() == Driver::StreamingBank::LoadState::Failed) {
        return ZOHT_REFUSED;
    }
    if (!bank->IsAudioFileReady() || bank->IsBusyFor(*this)) {
        return ZOHT_OK;
    }
    if (!HasRecord()) {
        const MabFile::MusicChunk chunk = bank->GetMabFile().GetMusicChunk();
        const int index = chunk.ResolveIndex(_musicIndex);
        if (index < 0) {
            return ZOHT_REFUSED;
        }
        _record = chunk.Get(index);
        _musicIndex = index;
        _sampleRate = _record.GetSampleRate();
        bank->UnloadMaterials();
        if (!_record || _sampleRate <= 0) {
            return ZOHT_REFUSED;
        }
        if (CheckVersion() != ZOHT_OK) {
            return kRecordTooOld;
        }
    }
    if (_start.pendingStartMethod >= 0) {
        return ZOHT_OK;
    }
    return CoreLoadAudioStreams(CurrentSection(), std::max(StartSecondsOfRequest(), 0.0));
}

bool Music::HoldsStreamingBankOf(const Music& other) const {
    const Driver::StreamingBank* bank = other.StreamingParent();
    return bank != nullptr && bank->IsActiveSound(*this);
}

bool Music::CanPlay() const {
    const Driver::Bank* bank = GetParentBank();
    if (!HasRecord() || bank == nullptr || !bank->IsAudioFileReady()) {
        return false;
    }
    const Driver::StreamingBank* streaming = StreamingParent();
    return streaming == nullptr || (!streaming->IsBusyFor(*this) && AreStreamsFilled(CurrentSection()));
}

bool Music::AreStreamsFilled(const MabFile::Section& section) const {
    const Driver::StreamingBank* bank = StreamingParent();
    if (bank == nullptr) {
        return true;
    }
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        const Driver::StreamingBank::AudioStream* stream =
            bank->GetLoadingAudioStream(section.GetLayer(layer).Raw().materialIndex);
        if (stream == nullptr || stream->GetFillRate() < 1.0f) {
            return false;
        }
    }
    return true;
}

ZohtStatus Music::CoreLoadAudioStreams(const MabFile::Section& section, double seconds) {
    Driver::StreamingBank* bank = StreamingParent();
    if (bank == nullptr) {
        return ZOHT_OK;
    }
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        const MAB_LAYER_HEADER record = section.GetLayer(layer).Raw();
        // A material that already has a stream is skipped, which lets this be called again and
        // again while the rings fill. Layers that share a material also share its stream.
        if (bank->GetLoadingAudioStream(record.materialIndex) != nullptr) {
            continue;
        }
        Driver::StreamingBank::AudioStream* stream = bank->GetUnusedAudioStream();
        if (stream == nullptr) {
            return ZOHT_REFUSED;
        }
        // A layer's stream starts as far into its material as the section has run past the layer's
        // own start. At 48000 Hz, 3 seconds into the section with a startOffset of 48000 gives 2
        // seconds, and a layer that begins later starts at 0.
        const double into = std::max(0.0, seconds - static_cast<double>(record.startOffset) / _sampleRate);
        stream->LoadMaterial(record.materialIndex, static_cast<float>(into));
    }
    return ZOHT_OK;
}

bool Music::IsMaterialStreamFilled(int materialIndex) const {
    const Driver::StreamingBank* bank = StreamingParent();
    if (bank == nullptr) {
        return true;
    }
    const Driver::StreamingBank::AudioStream* stream = bank->GetLoadingAudioStream(materialIndex);
    return stream != nullptr && stream->GetFillRate() >= 1.0f;
}

bool Music::LoadMaterialStream(int materialIndex) {
    Driver::StreamingBank* bank = StreamingParent();
    // True means only that nothing more has to be asked for: the stream may still be filling,
    // which IsMaterialStreamFilled tells.
    if (bank == nullptr || bank->GetLoadingAudioStream(materialIndex) != nullptr) {
        return true;
    }
    Driver::StreamingBank::AudioStream* stream = bank->GetUnusedAudioStream();
    return stream != nullptr && stream->LoadMaterial(materialIndex, 0.0f) == ZOHT_OK;
}

bool Music::AreTransitionStreamsFilled(const MabFile::Section& section) const {
    return AreStreamsFilled(section) &&
           (!_voices.effectMaterial || IsMaterialStreamFilled(_voices.effectMaterial->materialIndex));
}

void Music::UnloadLoadingStreams(const MabFile::Section& section) {
    Driver::StreamingBank* bank = StreamingParent();
    const auto unload = [bank](int materialIndex) {
        if (auto* stream = bank->GetLoadingAudioStream(materialIndex)) {
            stream->UnloadMaterial();
        }
    };
    for (int layer = 0; bank != nullptr && layer < section.Raw().layerCount; ++layer) {
        unload(section.GetLayer(layer).Raw().materialIndex);
    }
    // The effect's stream belongs to no layer of the section, so it is found through the number
    // that WaitForStreams left in loadingEffect.
    if (bank != nullptr && _sections.loadingEffect >= 0) {
        unload(_sections.loadingEffect);
    }
    _sections.loadingEffect = -1;
}

void Music::ReleaseStreams() {
    Driver::StreamingBank* bank = StreamingParent();
    if (bank == nullptr) {
        return;
    }
    if (bank->IsActiveSound(*this)) {
        bank->ResetActiveSound(*this);
        bank->UnloadMaterials();
    }
}

}  // namespace QARN::Sd::Vesk
