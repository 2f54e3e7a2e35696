/*
 * Sorts the differences between what the keyboard holds and what is to be written into added,
 * changed and cleared keys, and picks out those that would overwrite something not known before.
 * unseenChanges starts from keyChanges and narrows its result; describeKeyChanges turns such a
 * result into one sentence.
 */
#include "jobs/keyboard_changes.h"

#include "model/texts.h"

#include <algorithm>

namespace zelvik {
namespace {

// The vector the keyboard sends back for a slot that holds nothing.
bool isEmptySlot(const std::vector<int32_t>& held) { return held.size() == 2 && held[0] == 0 && held[1] == 0; }

bool inTableOrder(const KeyDifference& a, const KeyDifference& b) {
    return keyTableIndex(a.key.slot, a.key.layer) < keyTableIndex(b.key.slot, b.key.layer);
}

// Compares the place only, slot and layer, not what the key holds.
bool listed(const std::vector<KeyDifference>& keys, const KeyOnLayer& key) {
    return std::any_of(keys.begin(), keys.end(), [&](const KeyDifference& d) { return d.key == key; });
}

} // namespace

std::vector<KeyDifference> KeyChanges::all() const {
    std::vector<KeyDifference> keys = added;
    keys.insert(keys.end(), changed.begin(), changed.end());
    keys.insert(keys.end(), cleared.begin(), cleared.end());
    // The three lists are joined one after the other, so sorting is what brings the keys back into
    // the order of the key table.
    std::sort(keys.begin(), keys.end(), inTableOrder);
    return keys;
}

KeyChanges keyChanges(const Configuration& held, const Configuration& written) {
    KeyChanges changes;
    // The keyboard's content is passed first, so here a difference's sent side is what the
    // keyboard holds now and its held side what would be written: an empty sent side means an
    // added key. The vector belongs to a temporary that lives as long as the loop, so its elements
    // can be moved out.
    for (KeyDifference& key : compareConfigurations(held, written).keys) {
        if (isEmptySlot(key.sent)) {
            changes.added.push_back(std::move(key));
        } else if (isEmptySlot(key.held)) {
            changes.cleared.push_back(std::move(key));
        } else {
            changes.changed.push_back(std::move(key));
        }
    }
    return changes;
}

KeyChanges unseenChanges(const KeyboardKnowledge& known, const Configuration& now, const Configuration& toWrite) {
    // A key given to an empty slot replaces nothing.
    KeyChanges changes = keyChanges(now, toWrite);
    changes.added.clear();
    if (!known.known()) return changes;
    // A key is unseen when it holds something else than both what was read and what was sent.
    const std::vector<KeyDifference> sinceRead =
        known.read ? compareConfigurations(*known.read, now).keys : std::vector<KeyDifference>{};
    const std::vector<KeyDifference> sinceSent =
        known.sent ? compareConfigurations(*known.sent, now).keys : std::vector<KeyDifference>{};
    // A key missing from a list of differences still holds what that side had. Read as A, sent as
    // B and now C, it is in both lists and stays unseen; now B, it is missing from sinceSent and
    // is dropped. The tests for read and sent are needed because an absent side leaves its list
    // empty, which would make every key look seen.
    const auto seen = [&](const KeyDifference& key) {
        return (known.read && !listed(sinceRead, key.key)) || (known.sent && !listed(sinceSent, key.key));
    };
    for (std::vector<KeyDifference>* keys : {&changes.changed, &changes.cleared})
        keys->erase(std::remove_if(keys->begin(), keys->end(), seen), keys->end());
    return changes;
}

std::string describeKeyChanges(const KeyChanges& changes, std::string_view language) {
    using namespace texts::keyboardChanges;
    if (changes.empty()) return std::string(kNothingChanged.in(language));
    std::string parts;
    const auto add = [&](const std::vector<KeyDifference>& keys, const BilingualText& text) {
        if (keys.empty()) return;
        // The separator goes in only once a part is there, so 2 added and 1 cleared give two parts
        // with one separator, and the missing changed part leaves no gap.
        if (!parts.empty()) parts += kSeparator.in(language);
        parts += withTexts(text.in(language), {std::to_string(keys.size())});
    };
    add(changes.added, kAdded);
    add(changes.changed, kChanged);
    add(changes.cleared, kCleared);
    return withTexts(kOnTheKeyboard.in(language), {parts});
}

} // namespace zelvik
