// The key decoder on random terminal bytes: it never fails, a flush leaves nothing held, and the
// keys do not depend on how the bytes were split into reads (a terminal's sequence may come in
// any number of pieces within the escape delay).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace {

platform::KeyDecoder decoderFor(std::uint8_t mode) {
    platform::KeyDecoder decoder(mode & 1 ? 0x08 : 0x7F);
    if (mode & 2) decoder.useRxvtFunctionKeys();
    if (mode & 4) {
        std::array<std::optional<std::uint8_t>, 128> latin1{};
        for (int i = 0x20; i < 0x80; i += 3) latin1[static_cast<std::size_t>(i)] = 0x80 + i % 0x60;
        decoder.useEightBitCodeset(latin1);
    }
    return decoder;
}

std::vector<std::uint8_t> drain(platform::KeyDecoder& decoder) {
    std::vector<std::uint8_t> keys;
    while (decoder.hasOutput()) keys.push_back(decoder.take());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t mode = data[0], split = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    platform::KeyDecoder whole = decoderFor(mode);
    whole.feed(bytes);
    whole.flush();
    if (whole.pending()) std::abort();
    const auto keys = drain(whole);

    // The same bytes in pieces of 1 to 8 bytes, with no flush between them.
    platform::KeyDecoder pieces = decoderFor(mode);
    std::vector<std::uint8_t> pieceKeys;
    for (std::size_t at = 0, step = 0; at < bytes.size(); ++step) {
        const std::size_t length = 1 + ((split >> (step % 8)) & 7) % 8;
        pieces.feed(bytes.substr(at, length));
        at += length;
        const auto got = drain(pieces);
        pieceKeys.insert(pieceKeys.end(), got.begin(), got.end());
    }
    pieces.flush();
    const auto rest = drain(pieces);
    pieceKeys.insert(pieceKeys.end(), rest.begin(), rest.end());
    if (pieceKeys != keys) std::abort();
    return 0;
}
