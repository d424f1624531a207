// The LZHUF adaptive Huffman tree and the canonical position code.
#include "skin/LZHTree.h"

#include <algorithm>
#include <new>

#include "skin/LZH.h"

namespace {

// Builds a canonical prefix code. The first code is 0 at 3 bits, each length takes its count of
// consecutive codes, and the code is then doubled for the next length. So 3 bits gives 0 (0x00);
// code 1 doubled to 2 gives 4 bits for 2..4 (0x20, 0x30, 0x40); code 5 doubled to 10 gives 5 bits
// for 10..17 (0x50..0x88). The counts add up to 64, so every upper-bit value gets a code.
constexpr TLZHTree::TPositionCode MakePositionCode() {
    // How many of the 64 upper-bit values get codes of 3, 4, ... 8 bits.
    constexpr int countsByLength[] = {1, 3, 8, 12, 24, 16};
    TLZHTree::TPositionCode table{};
    int code = 0, hi = 0, length = 3;
    for (int count : countsByLength) {
        for (int k = 0; k < count; ++k, ++hi, ++code) {
            // Shifting by 8 - length puts the code's first bit at bit 7 of the byte.
            table.code[hi] = static_cast<Byte>(code << (8 - length));
            table.length[hi] = static_cast<Byte>(length);
        }
        code <<= 1;
        ++length;
    }
    return table;
}

// Worked out at compile time, so no start-up code fills the table.
constexpr TLZHTree::TPositionCode kPositionCode = MakePositionCode();

}  // namespace

const TLZHTree::TPositionCode& TLZHTree::PositionCode() { return kPositionCode; }

// Only the first T entries of freq are set by InitTree. The kNear entries after them keep 0xFFFF
// and bound the forward searches in UpdateTree. prnt has N_CHAR extra slots, one per symbol,
// indexed as symbol + T.
void TLZHTree::AllocTables() {
    try {
        freq.assign(T + kNear, 0xFFFF);
        prnt.assign(T + N_CHAR, 0);
        son.assign(T, 0);
    } catch (const std::bad_alloc&) {
        throw ElzhException("LZH : Cannot get memory for dictionary tables");
    }
}

// Swapping with an empty vector gives the memory back, which clear would keep.
void TLZHTree::FreeTables() {
    std::vector<Word>().swap(freq);
    std::vector<Word>().swap(prnt);
    std::vector<Word>().swap(son);
}

// Leaves fill nodes 0..N_CHAR-1 with frequency 1, and a son value of T or more marks a leaf. Each
// following node joins the next two nodes, so node N_CHAR takes 0 and 1 with frequency 2. The
// frequencies rise along the array, the order UpdateTree keeps.
void TLZHTree::InitTree() {
    for (int i = 0; i < N_CHAR; ++i) {
        freq[i] = 1;
        son[i] = static_cast<Word>(i + T);
        prnt[i + T] = static_cast<Word>(i);
    }
    for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
        freq[j] = static_cast<Word>(freq[i] + freq[i + 1]);
        son[j] = static_cast<Word>(i);
        prnt[i] = prnt[i + 1] = static_cast<Word>(j);
    }
    // A parent of 0 at the root ends UpdateTree's upward walk.
    prnt[R] = 0;
}

void TLZHTree::UpdateTree(int c) {
    if (freq[R] >= MAX_FREQ) RebuildTree();
    // The node holding leaf c, found through the leaf slot c + T.
    int node = prnt[c + T];
    do {
        const unsigned k = ++freq[node];
        if (k > freq[node + 1]) {
            // Keep the frequencies sorted: swap with the last node still
            // below k. It mostly lies a few places on, so the search counts
            // those below k among the next few without a branch, and only
            // past them gallops out and bisects the last stride; the 0xFFFF
            // sentinels end every search.
            const Word* f = freq.data();
            int l = node + 1;
#pragma GCC unroll 8
            // Apart from node, freq is sorted, so the nodes below k form a run. Adding one for
            // each of them lands l on the last of the run. With k = 5 and 4, 4, 5 after node, l is
            // node + 2.
            for (int ahead = 2; ahead <= kNear; ++ahead) l += f[node + ahead] < k;
            if (l == node + kNear) {
                int below = l, above = 0;
                for (int step = 1;; step *= 2) {
                    above = std::min(below + step, T);
                    if (f[above] >= k) break;
                    below = above;
                }
                // lower_bound finds the first frequency at or above k within the last stride; the
                // node before it is the last one below k.
                l = static_cast<int>(std::lower_bound(f + below + 1, f + above, k) - f) - 1;
            }
            // Exchanges the subtrees at node and l. An internal son i owns children i and i + 1,
            // which both need the new parent. A leaf son has only its single slot in prnt. The
            // walk then goes on from l, where the count now sits.
            freq[node] = freq[l];
            freq[l] = static_cast<Word>(k);
            const int i = son[node];
            prnt[i] = static_cast<Word>(l);
            if (i < T) prnt[i + 1] = static_cast<Word>(l);
            const int j = son[l];
            son[l] = static_cast<Word>(i);
            prnt[j] = static_cast<Word>(node);
            if (j < T) prnt[j + 1] = static_cast<Word>(node);
            son[node] = static_cast<Word>(j);
            node = l;
        }
        node = prnt[node];
    } while (node != 0);
}

// Moves the leaves to the front and halves their counts, rounding up, so a count of 1 stays 1 and
// never reaches 0.
void TLZHTree::RebuildTree() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
        if (son[i] >= T) {
            freq[j] = static_cast<Word>((freq[i] + 1) / 2);
            son[j] = son[i];
            ++j;
        }
    }
    // Each new node joins the next unused pair and is inserted after the last node whose frequency
    // is at or below the sum. Inserting this way keeps freq sorted.
    for (int i = 0, node = N_CHAR; node < T; i += 2, ++node) {
        const Word f = static_cast<Word>(freq[i] + freq[i + 1]);
        int k = node - 1;
        while (f < freq[k]) --k;
        ++k;
        std::copy_backward(freq.begin() + k, freq.begin() + node, freq.begin() + node + 1);
        std::copy_backward(son.begin() + k, son.begin() + node, son.begin() + node + 1);
        freq[k] = f;
        son[k] = static_cast<Word>(i);
    }
    // The parents are rebuilt from son alone, as InitTree sets them.
    for (int i = 0; i < T; ++i) {
        const int k = son[i];
        prnt[k] = static_cast<Word>(i);
        if (k < T) prnt[k + 1] = static_cast<Word>(i);
    }
}
