#pragma once
// StoreWrites: the bookkeeping both stores of the save file share. It keeps the keys written in
// the open action (and whether the action removed them all) for the action's frame record, and,
// without a frame log, the keys written since the database last took them, so a refused action
// can be written again whole. The stores keep their values and their statements; `store(key)`
// writes a key's cached value (or its removal) to the database, `removeAll()` empties the table.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/save_file.h"

namespace engine {

class StoreWrites {
public:
    template <typename Store>
    void Written(SaveFile& file, const std::string& key, std::string_view what, Store&& store) {
        const LoneWrite lone(file);
        const SaveFile::WriteMode mode = file.BeforeWrite();
        if (mode != SaveFile::WriteMode::Alone && !file.Logging()) _unsaved.insert(key);
        if (mode != SaveFile::WriteMode::Later) {
            file.ReportWriteResult(store(key), what, key);
        } else if (std::find(_actionKeys.begin(), _actionKeys.end(), key) == _actionKeys.end()) {
            _actionKeys.push_back(key);
        }
    }

    template <typename RemoveAll>
    void AllRemoved(SaveFile& file, std::string_view what, RemoveAll&& removeAll) {
        const LoneWrite lone(file);
        const SaveFile::WriteMode mode = file.BeforeWrite();
        if (mode != SaveFile::WriteMode::Alone) {
            _unsaved.clear();
            _unsavedRemovedAll = true;
        }
        if (mode != SaveFile::WriteMode::Later) {
            file.ReportWriteResult(removeAll(), what);
        } else {
            _actionKeys.clear();
            _actionRemovedAll = true;
        }
    }

    template <typename Store, typename RemoveAll>
    void WriteUnsavedAgain(SaveFile& file, std::string_view what, std::string_view allWhat,
                           Store&& store, RemoveAll&& removeAll) const {
        if (_unsavedRemovedAll) file.ReportWriteResult(removeAll(), allWhat);
        for (const std::string& key : _unsaved) file.ReportWriteResult(store(key), what, key);
    }

    const std::vector<std::string>& actionKeys() const { return _actionKeys; }
    bool actionRemovedAll() const { return _actionRemovedAll; }

    void ForgetAction() {
        _actionKeys.clear();
        _actionRemovedAll = false;
    }
    void ForgetUnsaved() {
        _unsaved.clear();
        _unsavedRemovedAll = false;
        ForgetAction();
    }

private:
    // A write outside any action is an action of its own where there is a frame log: its record
    // is as safe from a kill as a commit, without the database's flushes of a commit alone.
    class LoneWrite {
    public:
        explicit LoneWrite(SaveFile& file)
            : _file(file.Logging() && !file.InAction() ? &file : nullptr) {
            if (_file) _file->BeginAction();
        }
        ~LoneWrite() {
            if (_file) _file->EndAction();
        }
        LoneWrite(const LoneWrite&) = delete;
        LoneWrite& operator=(const LoneWrite&) = delete;

    private:
        SaveFile* _file;
    };

    std::vector<std::string> _actionKeys;
    bool _actionRemovedAll = false;
    std::set<std::string, std::less<>> _unsaved;
    bool _unsavedRemovedAll = false;
};

}  // namespace engine
