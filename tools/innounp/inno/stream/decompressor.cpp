/*
 * Implements Decompressor once for each method over zlib, libbzip2, liblzma and libzstd, and
 * MakeDecompressor picks one by method. Every Run reports what it used by advancing the caller's
 * pointers and shrinking its sizes, so a caller loops with the same variables until kEnd or
 * kError. The limit bounds the LZMA dictionary and the Zstandard window.
 */
#include "innounp/inno/stream/decompressor.h"

#include <algorithm>
#include <bzlib.h>
#include <cstring>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

namespace tavrix::inno {

namespace {

class StoredCopy : public Decompressor {
 public:
  Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) override {
    const std::size_t n = std::min(inSize, outSize);
    std::memcpy(out, in, n);
    in += n, inSize -= n, out += n, outSize -= n;
    // This never returns kEnd: a stored stream ends only when the caller runs out of input.
    return Result::kMore;
  }
};

class ZlibInflate : public Decompressor {
 public:
  // A failed init is remembered in ok_ and turns every Run into kError.
  ZlibInflate() { ok_ = inflateInit(&z_) == Z_OK; }
  ~ZlibInflate() override { inflateEnd(&z_); }
  Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) override {
    if (!ok_) return Result::kError;
    // zlib counts in uInt, so each call offers at most 1 GiB each way and the rest is taken on
    // later calls.
    const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inSize, 1u << 30));
    const uInt outChunk = static_cast<uInt>(std::min<std::size_t>(outSize, 1u << 30));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z_.avail_in = inChunk;
    z_.next_out = reinterpret_cast<Bytef*>(out);
    z_.avail_out = outChunk;
    const int rc = inflate(&z_, Z_NO_FLUSH);
    const std::size_t usedIn = inChunk - z_.avail_in, usedOut = outChunk - z_.avail_out;
    in += usedIn, inSize -= usedIn, out += usedOut, outSize -= usedOut;
    if (rc == Z_STREAM_END) return Result::kEnd;
    // Z_BUF_ERROR means no progress was possible. It counts as kMore when something moved or when
    // the input ran empty and more must be fed, and as kError when input remains yet nothing
    // moved.
    if (rc == Z_OK || (rc == Z_BUF_ERROR && (usedIn || usedOut || !inSize))) return Result::kMore;
    return Result::kError;
  }

 private:
  z_stream z_{};
  bool ok_ = false;
};

class Bzip2Inflate : public Decompressor {
 public:
  Bzip2Inflate() { ok_ = BZ2_bzDecompressInit(&b_, 0, 0) == BZ_OK; }
  ~Bzip2Inflate() override { BZ2_bzDecompressEnd(&b_); }
  Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) override {
    if (!ok_) return Result::kError;
    const unsigned inChunk = static_cast<unsigned>(std::min<std::size_t>(inSize, 1u << 30));
    const unsigned outChunk = static_cast<unsigned>(std::min<std::size_t>(outSize, 1u << 30));
    b_.next_in = const_cast<char*>(in);
    b_.avail_in = inChunk;
    b_.next_out = out;
    b_.avail_out = outChunk;
    const int rc = BZ2_bzDecompress(&b_);
    const std::size_t usedIn = inChunk - b_.avail_in, usedOut = outChunk - b_.avail_out;
    in += usedIn, inSize -= usedIn, out += usedOut, outSize -= usedOut;
    if (rc == BZ_STREAM_END) return Result::kEnd;
    return rc == BZ_OK ? Result::kMore : Result::kError;
  }

 private:
  bz_stream b_{};
  bool ok_ = false;
};

// Raw LZMA1/LZMA2 after the properties the installer writes in front of the stream.
class LzmaRaw : public Decompressor {
 public:
  LzmaRaw(bool lzma2, std::uint64_t limit) : lzma2_(lzma2), limit_(limit) {}
  ~LzmaRaw() override { lzma_end(&s_); }

  Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) override {
    if (failed_) return Result::kError;
    const std::size_t want = lzma2_ ? 1 : 5;
    // The property bytes may arrive split over calls, so they are gathered in header_, and the
    // decoder starts only once all of them are there.
    while (header_.size() < want && inSize > 0) {
      header_.push_back(*in++);
      --inSize;
    }
    if (header_.size() < want) return Result::kMore;
    // Start runs once; its failure, or a later coding error, sets failed_ so that every call after
    // it returns kError.
    if (!started_ && !Start()) {
      failed_ = true;
      return Result::kError;
    }
    s_.next_in = reinterpret_cast<const std::uint8_t*>(in);
    s_.avail_in = inSize;
    s_.next_out = reinterpret_cast<std::uint8_t*>(out);
    s_.avail_out = outSize;
    const lzma_ret rc = lzma_code(&s_, LZMA_RUN);
    const std::size_t usedIn = inSize - s_.avail_in, usedOut = outSize - s_.avail_out;
    in += usedIn, inSize -= usedIn, out += usedOut, outSize -= usedOut;
    if (rc == LZMA_STREAM_END) return Result::kEnd;
    if (rc == LZMA_OK || (rc == LZMA_BUF_ERROR && (usedIn || usedOut))) return Result::kMore;
    failed_ = true;
    return Result::kError;
  }

 private:
  bool Start() {
    started_ = true;
    std::uint32_t dictionary;
    if (lzma2_) {
      const unsigned prop = static_cast<unsigned char>(header_[0]);
      if (prop > 40) return false;
      // The LZMA2 dictionary byte gives 2 or 3 times a power of two. Prop 0 is 4 KiB, 1 is 6 KiB,
      // 18 is 2 MiB, and 40 stands for 4 GiB minus one.
      dictionary = prop == 40 ? 0xFFFFFFFFu : (2u | (prop & 1u)) << (prop / 2 + 11);
      // lzma_lzma_preset returns true on failure; it fills the other options before the dictionary
      // size is set below.
      if (lzma_lzma_preset(&options_, LZMA_PRESET_DEFAULT)) return false;
    } else {
      unsigned props = static_cast<unsigned char>(header_[0]);
      if (props >= 9 * 5 * 5) return false;
      if (lzma_lzma_preset(&options_, LZMA_PRESET_DEFAULT)) return false;
      // The byte packs (pb * 5 + lp) * 9 + lc, hence the bound of 225. For example, 0x5D (93)
      // gives lc 3, lp 0 and pb 2.
      options_.lc = props % 9;
      props /= 9;
      options_.lp = props % 5;
      options_.pb = props / 5;
      const auto* b = reinterpret_cast<const unsigned char*>(header_.data() + 1);
      dictionary = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    const std::uint64_t floor = LZMA_DICT_SIZE_MIN;
    // The size is the smallest of the declared size, the limit and 0xC0000000, but at least
    // LZMA_DICT_SIZE_MIN. A declared 64 MiB with a 1 MiB limit gives 1 MiB, and a limit of 100
    // bytes still gives the minimum.
    options_.dict_size = static_cast<std::uint32_t>(
        std::max<std::uint64_t>(floor, std::min<std::uint64_t>({dictionary, limit_, 0xC0000000u})));
    const lzma_filter filters[2] = {{lzma2_ ? LZMA_FILTER_LZMA2 : LZMA_FILTER_LZMA1, &options_},
                                    {LZMA_VLI_UNKNOWN, nullptr}};
    return lzma_raw_decoder(&s_, filters) == LZMA_OK;
  }

  bool lzma2_;
  std::uint64_t limit_;
  std::string header_;
  bool started_ = false;
  bool failed_ = false;
  lzma_stream s_ = LZMA_STREAM_INIT;
  lzma_options_lzma options_{};
};

// One Zstandard frame a chunk: the compiler never writes a second one, so data after the
// frame's end is damage.
class ZstdInflate : public Decompressor {
 public:
  explicit ZstdInflate(std::uint64_t limit) : s_(ZSTD_createDStream()) {
    // A frame's window is the memory it asks for; never more than the output taken needs.
    int windowLog = 10;
    while (windowLog < 31 && (std::uint64_t{1} << windowLog) < limit) ++windowLog;
    ok_ = s_ && !ZSTD_isError(ZSTD_DCtx_setParameter(s_, ZSTD_d_windowLogMax, std::max(windowLog, 27)));
  }
  ~ZstdInflate() override { ZSTD_freeDStream(s_); }
  Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) override {
    // After the frame has ended, any further input is damage, while calls with no input keep
    // returning kEnd.
    if (!ok_ || (ended_ && inSize > 0)) return Result::kError;
    if (ended_) return Result::kEnd;
    ZSTD_inBuffer input{in, inSize, 0};
    ZSTD_outBuffer output{out, outSize, 0};
    const std::size_t rc = ZSTD_decompressStream(s_, &output, &input);
    in += input.pos, inSize -= input.pos, out += output.pos, outSize -= output.pos;
    if (ZSTD_isError(rc)) {
      ok_ = false;
      return Result::kError;
    }
    // ZSTD_decompressStream returns 0 only once a frame is fully decoded and flushed; a positive
    // value hints at input still wanted.
    if (rc == 0) {
      ended_ = true;
      return Result::kEnd;
    }
    return Result::kMore;
  }

 private:
  ZSTD_DStream* s_;
  bool ok_ = false;
  bool ended_ = false;
};

}  // namespace

const char* CompressionName(Compression method) {
  switch (method) {
    case Compression::kStored: return "stored";
    case Compression::kZlib: return "zlib";
    case Compression::kBzip2: return "bzip2";
    case Compression::kLzma1: return "lzma";
    case Compression::kLzma2: return "lzma2";
    case Compression::kZstd: return "zstd";
  }
  // Values outside the enumerators fall through to "stored" here and to nullptr in
  // MakeDecompressor.
  return "stored";
}

std::unique_ptr<Decompressor> MakeDecompressor(Compression method, std::uint64_t limit) {
  switch (method) {
    case Compression::kStored: return std::make_unique<StoredCopy>();
    case Compression::kZlib: return std::make_unique<ZlibInflate>();
    case Compression::kBzip2: return std::make_unique<Bzip2Inflate>();
    case Compression::kLzma1: return std::make_unique<LzmaRaw>(false, limit);
    case Compression::kLzma2: return std::make_unique<LzmaRaw>(true, limit);
    case Compression::kZstd: return std::make_unique<ZstdInflate>(limit);
  }
  return nullptr;
}

}  // namespace tavrix::inno
