// Start and stop of a run, the player thread and the routing of its MIDI. The player sleeps until each
// event's time, then appends the event's messages to the list of every instance that the grid names for
// the event's graph. A wake-up is never lost: the player waits on cv only after testing, under mtx, for an
// event, a stop or a Notify; every waking side changes its state, takes and releases mtx, then signals.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <system_error>

#include "composer/markov.h"

std::atomic<Processor*> Processor_for_Markov{nullptr};
const markov_routing_ops* markov_routing = nullptr;
const markov_hub_ops* markov_hub = nullptr;

namespace {
void Banner(const char* name) {
  std::cout << "##########################" << std::endl << name << std::endl
            << "##########################" << std::endl;
}
}  // namespace

bool Markov::Sleep_until(double t, bool player) {
  std::unique_lock<std::mutex> lock(mtx_sleep);
  if (player) return clock->Sleep_until(cv_sleep, lock, t, [this] { return flushing || earlier_queued; });
  return clock->Sleep_until(cv_sleep, lock, t, [this] { return etat_composer != 1 || flushing; });
}

void Markov::Wake_sleepers() {
  { std::lock_guard<std::mutex> lock(mtx_sleep); }
  cv_sleep.notify_all();
}

void Markov::Wake_player_for_earlier_event() {
  {
    std::lock_guard<std::mutex> lock(mtx_sleep);
    earlier_queued = true;
  }
  cv_sleep.notify_all();
}

void Markov::Wake_musician(bool notify_flag) {
  {
    std::lock_guard<std::mutex> lock(musician->mtx);
    if (notify_flag) musician->notified = true;
  }
  musician->cv.notify_one();
}

void Markov::Join_previous_run() {
  Wake_sleepers();  // the run state is no longer 1: a composer still sleeping leaves
  if (th_composer.joinable()) th_composer.join();
  if (th_musician.joinable()) th_musician.join();
}

void Markov::Start() {
  Processor* running = Processor_for_Markov;
  if (running && running != processor) {
    std::cout << " Processor " << static_cast<const void*>(running) << " is already runing Markov. Stop it before."
              << std::endl;
    return;
  }
  if (etat_composer == 2) {
    std::cout << "markov. Already asked to stop. Wait..." << std::endl;
    return;
  }
  if (etat_composer == 1) {
    etat_composer = 2;
    std::cout << "markov. Asked to stop." << std::endl;
    Wake_sleepers();
    Wake_musician(false);  // a player waiting with nothing to play ends now
    return;
  }
  Processor* none = nullptr;
  if (!Processor_for_Markov.compare_exchange_strong(none, processor) && none != processor) {
    std::cout << " Processor " << static_cast<const void*>(none) << " is already runing Markov. Stop it before."
              << std::endl;
    return;
  }
  Banner(" Markov::Start()");
  Lecture_definition_markov();  // joins the last run's threads first
  Processor* self = processor;
  if (Ng < 1) {
    Processor_for_Markov.compare_exchange_strong(self, nullptr);
    return;
  }
  Join_previous_run();
  {
    std::lock_guard<std::mutex> lock(mtx_liste);
    liste_event_midi.clear();  // what a previous run's composer left after its player
  }
  {
    std::lock_guard<std::mutex> lock(musician->mtx);
    musician->notified = false;
  }
  flushing = false;
  {
    std::lock_guard<std::mutex> lock(mtx_sleep);
    earlier_queued = false;
  }
  etat_composer = 1;
  try {
    th_musician = std::thread(&Markov::Start_musician, this);
    Show_controls();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    th_composer = std::thread(&Markov::Loop_composer, this);
  } catch (const std::system_error& e) {
    std::cerr << "markov: the run could not start: " << e.what() << std::endl;
    etat_composer = 2;
    Wake_musician(false);
    if (th_musician.joinable()) th_musician.join();
  }
}

void Markov::Notify() {
  Wake_musician(true);
  std::cout << "markov, Markov::Notify()  musician->cv.notify_one()" << std::endl;
}

void Markov::Start_musician() {
  Banner(" Markov::Start_musician()");
  musician->markov = this;
  musician->Loop_musician();
}

void Markov::Shutdown() {
  // The player ends every note it started, at once, and leaves; the composer leaves at its next pass.
  // What the composer still queues meanwhile is never played.
  flushing = true;
  int running = 1;
  etat_composer.compare_exchange_strong(running, 2);
  Wake_sleepers();
  if (musician) Wake_musician(false);
  if (th_composer.joinable()) th_composer.join();
  if (th_musician.joinable()) th_musician.join();
  Processor* self = processor;
  Processor_for_Markov.compare_exchange_strong(self, nullptr);
  etat_composer = 0;
}

bool Musician::Wait_for_wake() {
  std::unique_lock<std::mutex> lock(mtx);
  auto has_event = [this] {
    std::lock_guard<std::mutex> list_lock(markov->mtx_liste);
    return !markov->liste_event_midi.empty();
  };
  cv.wait(lock, [&] { return notified || markov->etat_composer != 1 || markov->flushing || has_event(); });
  notified = false;
  return has_event();
}

void Musician::Loop_musician() {
  Markov& m = *markov;
  Banner(" Musician::Loop_musician()");
  if (verbose) std::cout << "    musician: Musician en attente de notification pour commencer..." << std::endl;
  Wait_for_wake();
  if (verbose) std::cout << "    musician: notification de depart recue." << std::endl;
  t0 = m.clock->Now();
  sounding.clear();
  for (;;) {
    if (m.flushing) {
      Flush_note_ends();
      break;
    }
    std::size_t n;
    {
      std::lock_guard<std::mutex> lock(m.mtx_liste);
      n = m.liste_event_midi.size();
    }
    if (n == 0 && m.etat_composer != 1) break;
    if (verbose)
      std::cout << "   musician:  markov->liste_event_midi.size() =" << n << std::endl
                << "   musician:  markov->etat_composer = " << m.etat_composer << std::endl;
    if (n == 0) {
      if (verbose) std::cout << "    musician: Musician en attente de nouveaux messages pour continuer..." << std::endl;
      Wait_for_wake();
      if (verbose) std::cout << "    musician: c'est reparti.." << std::endl;
    }
    bool taken = false;
    {
      std::lock_guard<std::mutex> lock(m.mtx_liste);
      if (!m.liste_event_midi.empty()) {
        m_ev = m.liste_event_midi.front();
        m.liste_event_midi.pop_front();
        taken = true;
      }
    }
    if (!taken) {
      if (m.flushing) Flush_note_ends();
      break;  // woken with nothing to play: the composer's end, or Notify
    }
    const double date = m.clock->Now() - t0;
    const double pause = m_ev.t - date;
    if (verbose) {
      std::cout << "  musician: ---------------------" << std::endl << std::endl;
      std::lock_guard<std::mutex> lock(m.mtx_liste);
      const auto& list = m.liste_event_midi;
      std::cout << "    musician:Nbre d'autres evenements en attente =" << list.size() << std::endl;
      std::cout << "     musician: date = " << date << ",  date du prochain = " << m_ev.t;
      if (!list.empty()) std::cout << ",  date du dernier de la liste=" << list.back().t;
      std::cout << "s." << std::endl;
      if (!list.empty())
        std::cout << "     -> la liste midi a une avance de Dt = (dernier-date)=" << list.back().t - date << "s."
                  << std::endl;
      std::cout << "     -> on fait une pause de duree = (prochain-date)  =" << pause << "s." << std::endl << std::endl;
    }
    if (pause > 0) {
      if (verbose) std::cout << "musician, on va se mettre en sleep," << std::endl;
      if (m.Sleep_until(t0 + m_ev.t, true)) {
        // The instance goes (this event too is left to the flush), or the composer queued an earlier
        // event: this one goes back before every event of its time or later, and the loop takes the first.
        {
          std::lock_guard<std::mutex> lock(m.mtx_sleep);
          m.earlier_queued = false;
        }
        std::lock_guard<std::mutex> lock(m.mtx_liste);
        auto& list = m.liste_event_midi;
        list.insert(std::find_if(list.begin(), list.end(), [&](const Midi_event& e) { return !(e.t < m_ev.t); }),
                    m_ev);
        continue;
      }
      if (verbose) std::cout << "musician, sleep termine, on continue.." << std::endl;
    }
    if (verbose)
      std::cout << "   musician:---------------------" << std::endl
                << "   musician:On traite evenement midi: m_ev.t=" << m_ev.t << std::endl;
    Play(m_ev);
  }
  Banner(" Fin de Musician::Loop_musician()");
  // The claim goes first: a new start of this instance must find the old run ended in every respect.
  Processor* self = m.processor;
  Processor_for_Markov.compare_exchange_strong(self, nullptr);
  m.etat_composer = 0;
  m.Wake_sleepers();
  if (m.post_controls) m.post_controls();  // the Start/Stop button shows "Start" again
}

void Musician::Route(int ig, const unsigned char (*messages)[3], int n) {
  const Markov& m = *markov;
  if (!markov_routing || !markov_routing->Walk || ig < 0 || ig >= m.N_grid) return;
  markov_routing->Walk([&](int i, Musician& target) {
    if (i >= m.N_grid) return false;
    if (m.grid_plugins[std::size_t(i)][std::size_t(ig)] == 0) return true;
    std::lock_guard<std::mutex> lock(target.mtx_midi);
    for (int k = 0; k < n; ++k) target.L_midi.emplace_back(messages[k], messages[k] + 3);
    return true;
  });
}

void Musician::Play(const Midi_event& ev) {
  const bool note = ev.type == 1 || ev.type == 4;
  const bool valid_ch = ev.ch >= 0 && ev.ch <= 15;
  if (note && ev.vol >= 1) {
    if (verbose && ev.type == 4)
      std::cout << "   musician: ### Joue fraction  chan=" << ev.ch << "  key=" << ev.id_midi << " a/b=" << ev.a << "/"
                << ev.b << " vol=" << ev.vol << std::endl;
    if (!valid_ch || ev.id_midi < 0 || ev.id_midi > 127) {
      std::cout << "   musician: note refused, channel " << ev.ch << " key " << ev.id_midi
                << " (channels 0..15, keys 0..127)" << std::endl;
      return;
    }
    const unsigned char s = static_cast<unsigned char>(ev.ch), v = static_cast<unsigned char>(std::clamp(ev.vol, 1, 127));
    const unsigned char start[2][3] = {{static_cast<unsigned char>(0x90 + s), static_cast<unsigned char>(ev.id_midi), v},
                                       {static_cast<unsigned char>(0xB0 + s), 2, v}};
    Route(ev.ig, start, 2);
    ++sounding[{ev.ig, ev.ch, ev.id_midi}];
    if (verbose && ev.type == 1)
      std::cout << "   musician: ###  Note on key=" << ev.id_midi << "  ch =" << ev.ch << std::endl;
    return;
  }
  if (note) {
    // Only a note this run started is ended: the end of a refused or silent start would end another
    // note of that key (the musician's own) in the target.
    const auto it = sounding.find({ev.ig, ev.ch, ev.id_midi});
    if (it == sounding.end()) return;
    if (--it->second == 0) sounding.erase(it);
    const unsigned char s = static_cast<unsigned char>(ev.ch);
    const unsigned char end[2][3] = {{static_cast<unsigned char>(0x80 + s), static_cast<unsigned char>(ev.id_midi), 127},
                                     {static_cast<unsigned char>(0xB0 + s), 2, 0}};
    Route(ev.ig, end, 2);
    if (verbose) {
      if (ev.type == 1)
        std::cout << "   musician: ### Note off key =" << ev.id_midi << std::endl;
      else
        std::cout << "   musician:### Note off  ch =" << ev.ch << "  key=" << ev.id_midi << std::endl;
    }
    return;
  }
  switch (ev.type) {
    case 8: {
      if (verbose) std::cout << "   musician: ###  ChangeChord" << std::endl;
      if (!valid_ch) return;
      const unsigned char change[1][3] = {{static_cast<unsigned char>(0xB0 + ev.ch), 3, 0}};
      Route(ev.ig, change, 1);
      return;
    }
    case 5:
      if (verbose) std::cout << "   musician: ###  Modulation  par da/db =" << ev.a << "/" << ev.b << std::endl;
      return;
    case 6:
      if (verbose)
        std::cout << "   musician: ###  STM SetRef key_ref =" << ev.key_ref << ", x_ref=" << ev.x_ref << std::endl;
      return;
    default:
      return;  // raw MIDI (2) is not played
  }
}

void Musician::Flush_note_ends() {
  {
    std::lock_guard<std::mutex> lock(markov->mtx_liste);
    markov->liste_event_midi.clear();
  }
  // Every note still sounding, sustained ones included, ends now.
  while (!sounding.empty()) {
    const auto [ig, ch, key] = sounding.begin()->first;
    Midi_event end;
    end.type = 1;
    end.ig = ig;
    end.ch = ch;
    end.id_midi = key;
    end.vol = 0;
    sounding.begin()->second = 1;
    Play(end);
  }
}
