// A stand-in for the makers' TouTiao wrapper (test fixture): answers every load
// and show from threads of its own after a short delay, the way the real wrapper
// reports from the ad network's threads. Static helpers let tests read what was
// called and make reports or failures on demand.
package com.plume.mob.ads.toutiao;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.atomic.AtomicInteger;

public final class SdkWrapper {
    private static final long REPORT_DELAY_MS = 20;
    private static final List<String> calls = new ArrayList<>();
    private static final Set<String> failingMethods = new HashSet<>();
    private static final AtomicInteger pendingReports = new AtomicInteger();
    private static int instances;
    private static SdkWrapper last;

    private SdkCallbacks callbacks;
    private final Set<String> loaded = new HashSet<>();
    private String interstitialId;
    private String fullscreenId;

    public SdkWrapper() {
        synchronized (SdkWrapper.class) {
            instances++;
            last = this;
        }
    }

    // --- the wrapper's methods, as the game calls them ---

    public void Init(String appKey, String appName, boolean unused, boolean vertical, SdkCallbacks callbacks) {
        record("Init", appKey, appName, unused, vertical, callbacks != null);
        this.callbacks = callbacks;
    }

    public void SetInterstitialSize(float width, float height) { record("SetInterstitialSize", width, height); }
    public void SetBannerPreferSize(float width, float height) { record("SetBannerPreferSize", width, height); }
    public void SetUserId(String id) { record("SetUserId", id); }
    public void SetOrientationVertical(boolean vertical) { record("SetOrientationVertical", vertical); }

    public void LoadRewardedVideoAd(String adId) {
        record("LoadRewardedVideoAd", adId);
        later(() -> {
            markLoaded(adId);
            callbacks.OnPluginRewardedVideoLoaded(adId);
        });
    }

    // A loaded video rewards, then closes; one that is not loaded fails to play.
    public void ShowRewardedVideoAd(String adId) {
        record("ShowRewardedVideoAd", adId);
        later(() -> {
            if (!takeLoaded(adId)) {
                callbacks.OnPluginRewardedVideoFailedToPlay(adId, "not loaded");
                return;
            }
            callbacks.OnPluginRewardedVideoDidGetReward(adId);
            callbacks.OnPluginRewardedVideoClosed(adId);
        });
    }

    public void LoadInterstitialAd(String adId) {
        record("LoadInterstitialAd", adId);
        later(() -> {
            markLoaded(adId);
            synchronized (this) { interstitialId = adId; }
            callbacks.OnPluginInterstitialLoaded(adId);
        });
    }

    public void ShowInterstitialAd() {
        record("ShowInterstitialAd");
        later(() -> {
            String id;
            synchronized (this) { id = interstitialId; }
            callbacks.OnPluginInterstitialShown(id);
            callbacks.OnPluginInterstitialClosed(id);
        });
    }

    public void LoadFullscreenVideoAd(String adId) {
        record("LoadFullscreenVideoAd", adId);
        later(() -> {
            markLoaded(adId);
            synchronized (this) { fullscreenId = adId; }
            callbacks.OnPluginFullscreenVideoLoaded(adId);
        });
    }

    public void ShowFullscreenVideoAd() {
        record("ShowFullscreenVideoAd");
        later(() -> {
            String id;
            synchronized (this) { id = fullscreenId; }
            callbacks.OnPluginFullscreenVideoClosed(id);
        });
    }

    public void DisplayBannerAd(String adId, int position) {
        record("DisplayBannerAd", adId, position);
        later(() -> callbacks.OnPluginBannerShown(adId));
    }

    public void RemoveBannerAd() { record("RemoveBannerAd"); }

    public void ShowSplashAd(String adId) {
        record("ShowSplashAd", adId);
        later(() -> callbacks.OnPluginSplashCompleted());
    }

    // --- test helpers ---

    public static synchronized void reset() {
        calls.clear();
        failingMethods.clear();
        instances = 0;
        last = null;
    }

    public static synchronized int instanceCount() { return instances; }

    // Reports started and not yet made (tests wait for 0 before the next one begins).
    public static int pendingReports() { return pendingReports.get(); }

    // Every call so far, one per line: "Name(arg, arg)".
    public static synchronized String calls() { return String.join("\n", calls); }

    // Makes every later call of `method` throw an IllegalStateException.
    public static synchronized void failCalls(String method) { failingMethods.add(method); }

    // Reports one adId-only callback by name from a new thread, as the ad network might.
    public static void report(String callback, String adId) {
        SdkWrapper wrapper;
        synchronized (SdkWrapper.class) { wrapper = last; }
        if (wrapper == null || wrapper.callbacks == null) throw new IllegalStateException("no initialised wrapper");
        final SdkCallbacks target = wrapper.callbacks;
        wrapper.later(() -> {
            try {
                SdkCallbacks.class.getMethod(callback, String.class).invoke(target, adId);
            } catch (ReflectiveOperationException e) {
                throw new IllegalArgumentException(callback, e);
            }
        });
    }

    // Calls OnPluginRewardedVideoLoaded for each comma-separated id in turn on one new thread, with no pause.
    public static void reportLoadedInOrder(String commaSeparatedIds) {
        final String[] adIds = commaSeparatedIds.split(",");
        SdkWrapper wrapper;
        synchronized (SdkWrapper.class) { wrapper = last; }
        final SdkCallbacks target = wrapper.callbacks;
        pendingReports.incrementAndGet();
        Thread thread = new Thread(() -> {
            try {
                for (String id : adIds) target.OnPluginRewardedVideoLoaded(id);
            } finally {
                pendingReports.decrementAndGet();
            }
        }, "fake-ad-network");
        thread.setDaemon(true);
        thread.start();
    }

    private static void record(String method, Object... args) {
        synchronized (SdkWrapper.class) {
            StringBuilder line = new StringBuilder(method).append('(');
            for (int i = 0; i < args.length; i++) line.append(i == 0 ? "" : ", ").append(args[i]);
            calls.add(line.append(')').toString());
            if (failingMethods.contains(method)) throw new IllegalStateException(method + " refused by the fake network");
        }
    }

    private synchronized void markLoaded(String adId) { loaded.add(adId); }
    private synchronized boolean takeLoaded(String adId) { return loaded.remove(adId); }

    private void later(Runnable report) {
        pendingReports.incrementAndGet();
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(REPORT_DELAY_MS);
                report.run();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            } finally {
                pendingReports.decrementAndGet();
            }
        }, "fake-ad-network");
        thread.setDaemon(true);
        thread.start();
    }
}
