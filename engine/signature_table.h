// The entry-point signature table: packed records read in place, in table order, up to the
// first record whose name begins with a 0 byte. There is no count, no look-up and no writing.
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/entry_point_signature.h"

// The built-in table (806 records and the 108-byte zero terminator), compiled from
// data/entry_point_signatures.txt at build time.
extern const unsigned char EntryPointSignatureTable[];
extern const std::size_t EntryPointSignatureTableSize; // bytes, terminator included

class SignatureTable {
  public:
    explicit SignatureTable(const unsigned char* records) : records_(records) {}
    static SignatureTable BuiltIn() { return SignatureTable(EntryPointSignatureTable); }

    class Iterator {
      public:
        using value_type = EntryPointSignature;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(const unsigned char* at) : at_(at) {}
        EntryPointSignature operator*() const { return EntryPointSignature(at_); }
        Iterator& operator++() {
            at_ += EntryPointSignatureSize;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator==(std::default_sentinel_t) const { return at_[0] == 0; }

      private:
        const unsigned char* at_ = nullptr;
    };

    Iterator begin() const { return Iterator(records_); }
    std::default_sentinel_t end() const { return {}; }
    // The record at `index`; the caller knows that it lies before the terminator.
    EntryPointSignature Record(std::size_t index) const {
        return EntryPointSignature(records_ + index * EntryPointSignatureSize);
    }
    const unsigned char* bytes() const { return records_; }

  private:
    const unsigned char* records_;
};
