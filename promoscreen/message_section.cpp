// SPDX-License-Identifier: GPL-2.0-or-later
// The message block of promoscreen, empty as linked: a read-only section of its own that is
// loaded, so that every strip (GNU's, LLVM's) keeps it where it is. promoscreen-stamp writes the
// shipped message into it.
#include "promoscreen/text_block.h"

static_assert(promoscreen::TEXT_BLOCK_SIZE == 5002, "the section below holds 2 + 5000 bytes");

// The name is MESSAGE_SECTION; "%progbits" reads the same to every GNU assembler target.
asm(".pushsection .promoscreen.message, \"a\", %progbits\n"
    ".zero 5002\n"
    ".popsection\n");
