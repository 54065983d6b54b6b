// The library's sources live in the folders beside this file; this unit keeps the target
// non-empty while they grow.
