#pragma once
// The input thread of a document window (used only under the developer switch "Mouse Thread").
// The window queues its pointer downs, moves and ups here and returns at once. The thread
// gathers them, drops the moves in the middle of a run of queued moves while no brush stroke
// is being drawn, and hands the records one by one, in order, back to the UI thread, which runs
// them through the document controller; nothing of a document is touched on this thread. The
// next record is handed over only once the one before has run, so the thinning always knows
// whether a stroke is being drawn.
//
// Stop (or destruction) ends and joins the thread and drops what is still queued; a record
// already handed over but not yet run is dropped too.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class TInputThread {
 public:
  struct MouseEvent {
    std::int32_t kind = 0;  // 0 down, 1 move, 2 up
    double x = 0;
    double y = 0;
    double pressure = 0;
    std::int32_t id = -1;
    std::int32_t source = 3;
  };
  // Runs one record on the UI thread and returns its refresh mask and whether a brush stroke
  // is being drawn afterwards.
  struct TResult {
    std::uint32_t mask = 0;
    bool drawing = false;
  };
  using TRunner = std::function<TResult(const MouseEvent&)>;
  // Arranges for a call on the UI thread (queued behind what is already waiting there).
  using TPoster = std::function<void(std::function<void()>)>;

  TInputThread(TPoster post, TRunner run);
  ~TInputThread();
  TInputThread(const TInputThread&) = delete;
  TInputThread& operator=(const TInputThread&) = delete;

  // UI thread. Appends a record; the first one starts the thread.
  void Post(std::int32_t kind, double x, double y, double pressure, std::int32_t id,
            std::int32_t source);
  // Records posted and not yet run.
  bool HasPending() const;
  bool Started() const { return started_; }
  // Index of the next record in the current batch, and the moves dropped so far.
  std::int32_t Position() const;
  std::int32_t Skipped() const;

  // Results for the frame's timer: the OR of the masks since the last down, whether a stroke
  // was being drawn after any record since the last down, and whether an up has run.
  std::uint32_t Flags() const;
  bool DrawingSeen() const;
  bool IsUpSeen() const;
  void SetUpSeen(bool seen);

  // Ends and joins the thread; later posts are ignored. UI thread.
  void Stop();

 private:
  struct Shared;
  void Execute(std::stop_token stop);
  // UI thread: runs a handed-over record unless the thread was stopped meanwhile.
  static void RunHandedOver(const std::shared_ptr<Shared>& shared, const MouseEvent& record);

  std::shared_ptr<Shared> shared_;
  std::jthread thread_;
  bool started_ = false;
  bool stopped_ = false;
};
