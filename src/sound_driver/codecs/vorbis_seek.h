#pragma once

#include <cstdint>

struct OggVorbis_File;

namespace QARN::Sd {

/// Restarts a Vorbis decoder at `sample` without seeking, for the loop or the start of a source that cannot seek. The
/// file may have decoded nothing yet.
///
/// The source must already deliver the bytes from `byteOffset`, the start of a page that completes a packet and ends
/// at or before the sample. False when the input ends first.
bool zoht_ov_util_reset(OggVorbis_File& file, std::int64_t byteOffset, std::int64_t sample);

}  // namespace QARN::Sd
