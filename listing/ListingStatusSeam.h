// The status call of the listing's folder walk, replaceable so that a test can make
// it fail: a directory entry whose status cannot be taken is reported on standard
// error ("Cannot lstat PATH ERRNO") and skipped.
#ifndef ZORVA_LISTING_LISTINGSTATUSSEAM_H
#define ZORVA_LISTING_LISTINGSTATUSSEAM_H

struct stat;

namespace ZORVA {
namespace ListingSeam {

// Takes the status of a path without following a symbolic link; 0 on success, else
// -1 with errno set (the contract of lstat).
typedef int (*StatusFunction)(const char* pPath, struct stat* pStatus);

// Makes the walk use pfnStatus (null: lstat again) and returns the function used
// before. Meant for tests; a search running at the same time may use either.
StatusFunction SetStatusFunction(StatusFunction pfnStatus);

}  // namespace ListingSeam
}  // namespace ZORVA

#endif  // ZORVA_LISTING_LISTINGSTATUSSEAM_H
