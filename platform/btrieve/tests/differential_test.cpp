// Random inserts, updates, deletes and look-ups through the call interface, checked step by step
// against a naive model: every record in a map, every key order found by sorting the zero-padded
// full-width key values. Fixed seed, so a failure repeats.

#include "platform/btrieve/tests/test_support.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace btrtest;
namespace st = btr::status;

namespace {

struct ModelSegment {
    std::size_t offset, length;
    bool fold;
};
const std::vector<std::vector<ModelSegment>> kModelKeys = {
    {{0, 201, true}},   {{201, 9, false}},
    {{201, 10, false}}, {{201, 1, false}, {209, 1, false}},
    {{202, 7, false}},  {{201, 1, false}, {0, 201, true}},
};

std::string fullKey(int key, const std::string &record)
{
    std::string out;
    for (const ModelSegment &s : kModelKeys[key]) {
        std::string part = record.substr(s.offset, s.length);
        if (s.fold) {
            for (char &c : part)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        out += part;
    }
    return out;
}

std::string searchValue(int key, const std::string &prefix)
{
    std::string padded = prefix;
    std::size_t length = 0;
    for (const ModelSegment &s : kModelKeys[key]) length += s.length;
    padded.resize(length, '\0');
    std::size_t at = 0;
    for (const ModelSegment &s : kModelKeys[key]) {
        if (s.fold) {
            for (std::size_t i = at; i < at + s.length; ++i)
                if (padded[i] >= 'A' && padded[i] <= 'Z') padded[i] = static_cast<char>(padded[i] + 32);
        }
        at += s.length;
    }
    return padded;
}

std::string rawKeyOf(int key, const std::string &record)
{
    std::string out;
    for (const ModelSegment &s : kModelKeys[key]) out += record.substr(s.offset, s.length);
    return out;
}

class Model {
public:
    int64_t insert(const std::string &record)
    {
        records_[++lastId_] = record;
        index(lastId_, true);
        return lastId_;
    }
    void update(int64_t id, const std::string &record)
    {
        index(id, false);
        records_[id] = record;
        index(id, true);
    }
    void erase(int64_t id)
    {
        index(id, false);
        records_.erase(id);
    }
    const std::string &record(int64_t id) const { return records_.at(id); }

    std::vector<int64_t> order(int key) const
    {
        std::vector<int64_t> ids;
        for (const auto &e : orders_[key]) ids.push_back(e.second);
        return ids;
    }
    // The first entry at or after (value, id); 0 at the end.
    int64_t firstFrom(int key, const std::string &value, int64_t id) const
    {
        const auto it = orders_[key].lower_bound({value, id});
        return it == orders_[key].end() ? 0 : it->second;
    }
    std::size_t size() const { return records_.size(); }
    int64_t anyId(std::mt19937 &rng) const
    {
        auto it = records_.begin();
        std::advance(it, static_cast<long>(rng() % records_.size()));
        return it->first;
    }

private:
    void index(int64_t id, bool add)
    {
        for (int k = 0; k < 6; ++k) {
            if (add)
                orders_[k].emplace(fullKey(k, records_[id]), id);
            else
                orders_[k].erase({fullKey(k, records_[id]), id});
        }
    }
    std::map<int64_t, std::string> records_;
    std::set<std::pair<std::string, int64_t>> orders_[6];
    int64_t lastId_ = 0;
};

std::string randomHeadword(std::mt19937 &rng)
{
    // Few characters, so that prefixes and duplicates are common: ASCII of both cases and double-byte
    // characters whose trail bytes are letters of both cases.
    static const char *const pieces[] = {"a", "A", "b", "B", "\x90\x61", "\x90\x41", "\x83\x41", "\x83\x61", "-"};
    std::string h;
    const int n = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) h += pieces[rng() % 9];
    return h;
}

std::string randomRecord(std::mt19937 &rng, int serial)
{
    Rec r;
    r.midashi = randomHeadword(rng);
    r.je = "01"[rng() % 2];
    r.no = "000000" + std::to_string(rng() % 4);
    r.typ = "0123"[rng() % 4];
    r.hide = "01"[rng() % 2];
    std::string b = recordBytes(r);
    // A serial in the notation field makes every record's bytes unique, so reads can be told apart.
    const std::string tag = "#" + std::to_string(serial);
    b[214] = '1';
    b += tag;
    if (rng() % 5 == 0) b.resize(kKaisetu + 1 + rng() % 50, 'k');
    return b;
}

}  // namespace

TEST(Differential, RandomWritesAndReadsMatchANaiveModel)
{
    TempFolder dir;
    const std::string path = dir.file("random.qv5");
    ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
    auto block = std::make_unique<Block>();
    ASSERT_EQ(block->open(path), st::Ok);
    Model model;
    std::mt19937 rng(1234567);
    int serial = 0;

    // Reads the record under the block's currency and checks it against the model's id.
    auto expectRecord = [&](int16_t status, const std::string &got, int64_t id) {
        if (id == 0) {
            EXPECT_EQ(status, st::EndOfFile);
            return;
        }
        ASSERT_EQ(status, st::Ok);
        EXPECT_EQ(got, model.record(id));
    };

    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const unsigned op = rng() % 100;
        if (op < 35 || model.size() < 5) {
            const std::string r = randomRecord(rng, ++serial);
            ASSERT_EQ(block->insert(r, -1), st::Ok);
            model.insert(r);
            continue;
        }
        if (op < 37) {  // reopen: the state kept at the close is taken again
            block = std::make_unique<Block>();
            ASSERT_EQ(block->open(path), st::Ok);
            continue;
        }
        // Position on a random record by a look-up, then read on, update or delete.
        const int key = static_cast<int>(rng() % 6);
        const int64_t target = model.anyId(rng);
        const std::string full = fullKey(key, model.record(target));
        const std::size_t length = 1 + rng() % std::min<std::size_t>(full.size(), 12);
        std::string got;
        int64_t id = 0;
        // Half of the look-ups grow their key a byte at a time, as the term check does, so that each
        // may start from the answer before it.
        for (std::size_t n = rng() % 2 ? 1 : length; n <= length; ++n) {
            std::string prefix = full.substr(0, n);
            while (!prefix.empty() && prefix.back() == '\0') prefix.pop_back();
            id = model.firstFrom(key, searchValue(key, prefix), INT64_MIN);
            const int16_t found = block->first(key, prefix, &got);
            ASSERT_NO_FATAL_FAILURE(expectRecord(found, got, id));
        }
        if (id == 0) continue;
        const std::string raw = rawKeyOf(key, model.record(id));
        EXPECT_EQ(block->keyValue.substr(0, raw.size()), raw) << "the key buffer holds the raw key value";
        if (op < 70) {
            for (int n = static_cast<int>(rng() % 4); n > 0 && id != 0; --n) {
                id = model.firstFrom(key, fullKey(key, model.record(id)), id + 1);
                ASSERT_NO_FATAL_FAILURE(expectRecord(block->next(key, &got), got, id));
            }
        } else if (op < 85) {
            const std::string r = randomRecord(rng, ++serial);
            ASSERT_EQ(block->update(r), st::Ok);
            model.update(id, r);
            const int64_t after = model.firstFrom(key, fullKey(key, r), id + 1);
            ASSERT_NO_FATAL_FAILURE(expectRecord(block->next(key, &got), got, after));
        } else {
            const std::string gone = fullKey(key, model.record(id));
            ASSERT_EQ(block->erase(), st::Ok);
            model.erase(id);
            const int64_t after = model.firstFrom(key, gone, id + 1);
            ASSERT_NO_FATAL_FAILURE(expectRecord(block->next(key, &got), got, after));
        }
        if (step % 1000 == 999) {
            for (int k = 0; k < 6; ++k) {
                SCOPED_TRACE("full scan of key " + std::to_string(k));
                std::vector<std::string> expected, actual;
                for (const int64_t id : model.order(k)) expected.push_back(model.record(id));
                std::string r;
                for (int16_t s = block->first(k, "", &r); s == st::Ok; s = block->next(k, &r)) actual.push_back(r);
                ASSERT_EQ(actual, expected);
            }
        }
    }
}
