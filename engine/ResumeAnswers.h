#pragma once
// The fast-resume answers the stop phase meets while it drains the
// library's notifications: the newest one of each torrent, written once at
// the end, and the first file error the library reported. Worker thread.
#include <map>
#include <string>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert.hpp>
#include <libtorrent/torrent_handle.hpp>

class ResumeAnswers {
 public:
  // Looks at one notification; true when it answers one of the stop
  // phase's own requests, which ask for the info dictionary and so are the
  // only answers that carry it. A failed request counts as an answer: whose
  // it was cannot be told.
  bool Take(const lt::alert* alert);
  // Writes the newest answer of each torrent to its ".resume" file, once.
  // Write errors are not reported (the next run checks the files instead).
  void WriteFiles();
  // The first file error met, "<library's text>: <file>", or empty.
  const std::string& FileError() const { return fileError_; }

 private:
  std::map<lt::torrent_handle, lt::add_torrent_params> newest_;
  std::string fileError_;
};
