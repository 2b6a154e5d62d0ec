#include "sound_driver/codecs/vorbis_seek.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>

namespace QARN::Sd {
namespace {

constexpr long kReadSize = 1024;

/// Feeds the next page to the file's packet stream. False at the end of the input.
bool SubmitNextPage(OggVorbis_File& file) {
    for (;;) {
        ogg_page page;
        const long length = ogg_sync_pageseek(&file.oy, &page);
        file.offset += std::abs(length);  // Negative for bytes that were skipped.
        if (length > 0) {
            ogg_stream_pagein(&file.os, &page);
            return true;
        }
        if (length == 0) {
            char* buffer = ogg_sync_buffer(&file.oy, kReadSize);
            const std::size_t count = buffer ? file.callbacks.read_func(buffer, 1, kReadSize, file.datasource) : 0;
            if (count == 0) {
                return false;
            }
            ogg_sync_wrote(&file.oy, static_cast<long>(count));
        }
    }
}

bool PeekPacket(OggVorbis_File& file, ogg_packet& packet) {
    for (;;) {
        const int result = ogg_stream_packetpeek(&file.os, &packet);
        if (result > 0) {
            return true;
        }
        if (result == 0 && !SubmitNextPage(file)) {
            return false;
        }
    }
}

/// Drops packets up to the first that knows its position. That one stays, since the next block laps with it.
bool FindPosition(OggVorbis_File& file) {
    for (ogg_packet packet; PeekPacket(file, packet); ogg_stream_packetout(&file.os, nullptr)) {
        if (packet.granulepos >= 0) {
            file.pcm_offset = packet.granulepos;
            return true;
        }
    }
    return false;
}

/// Passes packets without decoding them, for as long as the sample lies beyond the reach of the next one.
bool SkipPackets(OggVorbis_File& file, std::int64_t sample) {
    const long longBlock = vorbis_info_blocksize(file.vi, 1);
    long lastBlock = 0;
    for (ogg_packet packet; PeekPacket(file, packet); ogg_stream_packetout(&file.os, nullptr)) {
        const long block = vorbis_packet_blocksize(file.vi, &packet);
        if (block < 0) {
            continue;
        }
        if (lastBlock != 0) {
            file.pcm_offset += (lastBlock + block) / 4;
        }
        if (file.pcm_offset + (block + longBlock) / 4 >= sample) {
            return true;
        }
        vorbis_synthesis_trackonly(&file.vb, &packet);
        vorbis_synthesis_blockin(&file.vd, &file.vb);
        if (packet.granulepos >= 0) {
            file.pcm_offset = packet.granulepos;
        }
        lastBlock = block;
    }
    return false;
}

bool DecodeUpTo(OggVorbis_File& file, std::int64_t sample) {
    while (file.pcm_offset < sample) {
        const auto ready = std::min<std::int64_t>(vorbis_synthesis_pcmout(&file.vd, nullptr), sample - file.pcm_offset);
        vorbis_synthesis_read(&file.vd, static_cast<int>(ready));
        file.pcm_offset += ready;
        if (file.pcm_offset == sample) {
            break;
        }
        ogg_packet packet;
        if (!PeekPacket(file, packet)) {
            return false;
        }
        if (vorbis_synthesis(&file.vb, &packet) == 0) {
            vorbis_synthesis_blockin(&file.vd, &file.vb);
        }
        ogg_stream_packetout(&file.os, nullptr);
    }
    return true;
}

/// A file that has decoded nothing yet has no synthesis state: it is set up here as the first read would set it up.
bool MakeDecodeReady(OggVorbis_File& file) {
    if (file.ready_state == INITSET) {
        return true;
    }
    if (file.ready_state < OPENED || file.vi == nullptr || vorbis_synthesis_init(&file.vd, file.vi) != 0) {
        return false;
    }
    vorbis_block_init(&file.vd, &file.vb);
    file.ready_state = INITSET;
    return true;
}

}  // namespace

bool zoht_ov_util_reset(OggVorbis_File& file, std::int64_t byteOffset, std::int64_t sample) {
    if (!MakeDecodeReady(file)) {
        return false;
    }
    file.offset = byteOffset;
    file.pcm_offset = -1;
    file.bittrack = 0;
    file.samptrack = 0;
    ogg_sync_reset(&file.oy);
    vorbis_synthesis_restart(&file.vd);
    ogg_stream_reset_serialno(&file.os, static_cast<int>(file.current_serialno));
    return FindPosition(file) && SkipPackets(file, sample) && DecodeUpTo(file, sample);
}

}  // namespace QARN::Sd
