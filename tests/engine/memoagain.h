#pragma once
// A memo added by a second desktop while another adds its own: the engine tries the memo
// file's lock a few times, a moment apart, and then fails the add with "cannot lock
// memo". A loaded machine can keep the other desktop inside its add for longer; the
// desktop adds its memo again, as tryagain.h says, and fails only when every try did.
#include <cstdint>
#include <iostream>
#include <string>

#include "engine/dvcommon.h"
#include "tests/support/tryagain.h"

namespace memoagain {

// `add` adds the memo and answers its block (0 when it failed, the engine's code saying
// why). Answers the block, or 0 with the error of the last try in the engine's slot.
template <class Add> std::int32_t Added(const std::string& what, Add&& add)
{
    std::int32_t block = 0;
    bool again = false;
    testsupport::probe::confirmAgain(what, [&] {
        if (again) engine::SetErrorCode(0);  // the refusal before this try, said already
        block = add();
        again = block == 0 && engine::ErrorCode() == engine::errcode::kCannotLockMemo;
        if (again) std::cerr << engine::LastErrorText() << "\n";
        return !again;
    });
    return block;
}

}  // namespace memoagain
