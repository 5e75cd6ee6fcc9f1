"""Looks into the memory of a running Linux process, as a crash dump would."""

from pathlib import Path

# Larger mappings are address space that a sanitizer has reserved.
MAX_MAPPING = 256 << 20
# The allocator overwrites this much of a freed block, so only the rest of a secret shows a missed wipe.
FREED_BLOCK_HEADER = 16


def memory_holds(pid, text):
    """Whether some writable memory of the process holds the text, in UTF-8 or as 32-bit characters."""
    spellings = [text.encode(), text.encode("utf-32-le")]
    with open(f"/proc/{pid}/mem", "rb", buffering=0) as memory:
        for mapping in Path(f"/proc/{pid}/maps").read_text().splitlines():
            addresses, access = mapping.split()[:2]
            start, end = (int(address, 16) for address in addresses.split("-"))
            if not access.startswith("rw") or end - start > MAX_MAPPING:
                continue
            memory.seek(start)
            try:
                content = memory.read(end - start)
            except OSError:
                continue  # Unmapped meanwhile.
            if any(spelling in content for spelling in spellings):
                return True
    return False
