// The mode of the files the program makes: readable by everyone, writable by their owner and
// by whoever else may write their folder, whatever the umask. In a folder several users share
// (0777, or 0775 for a group) every file one user's run makes is one the others' runs can
// rewrite; in a folder of one user's own (0755) it is that user's alone to write.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace platform::basic {

// 0644 with the folder's group and other write bits: 0777 -> 0666, 0775 -> 0664, 0755 ->
// 0644. 0644 when the folder cannot be looked at.
mode_t folder_file_mode(const std::filesystem::path& folder);

// The mode for a file of this user's in folder that a run rewrites or opens up: the bits it
// has, with those of folder_file_mode added.
mode_t widened_file_mode(mode_t current, const std::filesystem::path& folder);

// Makes a file that must not exist yet (O_CREAT | O_EXCL | O_CLOEXEC with flags, which give
// the access mode) and gives it folder_file_mode of its folder. -1 with errno as open sets it.
int make_file(const std::filesystem::path& path, int flags);

// The same where the file may be there already: one that is, is opened with flags (O_TRUNC
// and the like apply) and, when it is this user's, widened to the folder's mode.
int open_or_make_file(const std::filesystem::path& path, int flags);

}  // namespace platform::basic
