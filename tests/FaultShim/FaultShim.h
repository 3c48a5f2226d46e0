#pragma once

// Makes one step of a disk change fail on purpose, the way a failing disk would.
//
// The shim stands in for the C library's file calls (open, write, fsync, rename, ...).
// Linked into a test executable it interposes in-process and is driven through the
// functions below; preloaded (LD_PRELOAD=libtuvelle-faultshim.so) into any program it
// reads TUVELLE_FAULT_OP, TUVELLE_FAULT_DIR, TUVELLE_FAULT_NTH and TUVELLE_FAULT_ERRNO
// at start and writes one line per injected fault to TUVELLE_FAULT_LOG if set.
//
// Steps (`op`), each counted only for paths inside the armed directory:
//   mkdir      creating a directory
//   lockopen   creating a lock file (a name ending in "lock", opened with O_CREAT)
//   lockwrite  writing a lock file's contents
//   flock      taking a kernel lock on a file (not releasing one)
//   openread   opening a file for reading (the re-read of the data file)
//   read       reading a file (not a lock file)
//   opentemp   creating the temporary file (O_TMPFILE, or O_CREAT of another name)
//   write      writing a file (not a lock file)
//   filesync   fsync/fdatasync of a file (not a lock file)
//   link       giving the temporary file a name (link, linkat)
//   rename     rename, renameat, renameat2
//   opendir    opening a directory (to fsync it)
//   dirsync    fsync/fdatasync of a directory

#ifdef __cplusplus
extern "C" {
#endif

// From now on the `nth` call (1-based) of `op` under `directory` fails with `error`;
// exactly one call fails, the ones before and after it go through.
void faultShimArm(const char *op, const char *directory, int nth, int error);
void faultShimDisarm(void);
// Faults injected since the last arm: 0 means the step was never reached.
int faultShimInjected(void);
// Calls of the armed op under the armed directory seen since the last arm.
int faultShimCalls(void);

#ifdef __cplusplus
}
#endif
